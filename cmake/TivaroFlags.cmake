# Country flags: one SVG per code of the module's flag list, named by the ISO 3166-1 alpha-3 code
# ("MEX"), taken from the flag-icons set (MIT) that scripts/setup installs from the npm registry.
# The set names its files by alpha-2 code; the table below maps each listed code to its file
# (EUR, UAE and XKX are not alpha-3 codes of the standard but have flags of their own there).
set(TIVARO_NPM_DIR "" CACHE PATH "Where scripts/setup installed the npm packages (default: the user cache)")

set(TIVARO_FLAG_CODES
  ABW=aw AFG=af AGO=ao AIA=ai ALA=ax ALB=al AND=ad ARE=ae ARG=ar ARM=am
  ASM=as ATA=aq ATF=tf ATG=ag AUS=au AUT=at AZE=az BDI=bi BEL=be BEN=bj
  BES=bq BFA=bf BGD=bd BGR=bg BHR=bh BHS=bs BIH=ba BLM=bl BLR=by BLZ=bz
  BMU=bm BOL=bo BRA=br BRB=bb BRN=bn BTN=bt BVT=bv BWA=bw CAF=cf CAN=ca
  CCK=cc CHE=ch CHL=cl CHN=cn CIV=ci CMR=cm COD=cd COG=cg COK=ck COL=co
  COM=km CPV=cv CRI=cr CUB=cu CUW=cw CXR=cx CYM=ky CYP=cy CZE=cz DEU=de
  DJI=dj DMA=dm DNK=dk DOM=do DZA=dz ECU=ec EGY=eg ERI=er ESH=eh ESP=es
  EST=ee ETH=et EUR=eu FIN=fi FJI=fj FLK=fk FRA=fr FRO=fo FSM=fm GAB=ga
  GBR=gb GEO=ge GGY=gg GHA=gh GIB=gi GIN=gn GLP=gp GMB=gm GNB=gw GNQ=gq
  GRC=gr GRD=gd GRL=gl GTM=gt GUF=gf GUM=gu GUY=gy HKG=hk HMD=hm HND=hn
  HRV=hr HTI=ht HUN=hu IDN=id IMN=im IND=in IOT=io IRL=ie IRN=ir IRQ=iq
  ISL=is ISR=il ITA=it JAM=jm JEY=je JOR=jo JPN=jp KAZ=kz KEN=ke KGZ=kg
  KHM=kh KIR=ki KNA=kn KOR=kr KWT=kw LAO=la LBN=lb LBR=lr LBY=ly LCA=lc
  LIE=li LKA=lk LSO=ls LTU=lt LUX=lu LVA=lv MAC=mo MAF=mf MAR=ma MCO=mc
  MDA=md MDG=mg MDV=mv MEX=mx MHL=mh MKD=mk MLI=ml MLT=mt MMR=mm MNE=me
  MNG=mn MNP=mp MOZ=mz MRT=mr MSR=ms MTQ=mq MUS=mu MWI=mw MYS=my MYT=yt
  NAM=na NCL=nc NER=ne NFK=nf NGA=ng NIC=ni NIU=nu NLD=nl NOR=no NPL=np
  NRU=nr NZL=nz OMN=om PAK=pk PAN=pa PCN=pn PER=pe PHL=ph PLW=pw PNG=pg
  POL=pl PRI=pr PRK=kp PRT=pt PRY=py PSE=ps PYF=pf QAT=qa REU=re ROU=ro
  RUS=ru RWA=rw SAU=sa SDN=sd SEN=sn SGP=sg SGS=gs SHN=sh SJM=sj SLB=sb
  SLE=sl SLV=sv SMR=sm SOM=so SPM=pm SRB=rs SSD=ss STP=st SUR=sr SVK=sk
  SVN=si SWE=se SWZ=sz SXM=sx SYC=sc SYR=sy TCA=tc TCD=td TGO=tg THA=th
  TJK=tj TKL=tk TKM=tm TLS=tl TON=to TTO=tt TUN=tn TUR=tr TUV=tv TWN=tw
  TZA=tz UAE=ae UGA=ug UKR=ua UMI=um URY=uy USA=us UZB=uz VAT=va VCT=vc
  VEN=ve VGB=vg VIR=vi VNM=vn VUT=vu WLF=wf WSM=ws XKX=xk YEM=ye ZAF=za
  ZMB=zm ZWE=zw)

# Sets OUT_VAR to a list of resource-name / file pairs for tivaro_embed_resources(... FILES ...).
function(tivaro_flag_resources OUT_VAR)
  set(_npm "${TIVARO_NPM_DIR}")
  if(NOT _npm)
    if(DEFINED ENV{TIVARO_NPM_DIR})
      set(_npm "$ENV{TIVARO_NPM_DIR}")
    elseif(DEFINED ENV{XDG_CACHE_HOME})
      set(_npm "$ENV{XDG_CACHE_HOME}/tivaro-sdk/npm")
    elseif(DEFINED ENV{HOME})
      set(_npm "$ENV{HOME}/.cache/tivaro-sdk/npm")
    else()
      set(_npm "${PROJECT_SOURCE_DIR}/.cache/tivaro-sdk/npm")
    endif()
  endif()
  set(_set "${_npm}/node_modules/flag-icons")
  if(NOT EXISTS "${_set}/flags/4x3/mx.svg")
    message(FATAL_ERROR "The country flags (npm package flag-icons) are not in ${_set}: run scripts/setup, "
                        "or point TIVARO_NPM_DIR at the folder it installed them into.")
  endif()
  set(_pairs "images/flags/LICENSE" "${_set}/LICENSE")
  foreach(_entry IN LISTS TIVARO_FLAG_CODES)
    string(REPLACE "=" ";" _kv "${_entry}")
    list(GET _kv 0 _code)
    list(GET _kv 1 _file)
    list(APPEND _pairs "images/flags/${_code}.svg" "${_set}/flags/4x3/${_file}.svg")
  endforeach()
  set(${OUT_VAR} "${_pairs}" PARENT_SCOPE)
endfunction()
