// Identifies the fake platform in its logs and in the demo.
namespace tivaro::sandbox {
const char* sandboxName() { return "tivaro-sandbox"; }
}  // namespace tivaro::sandbox
