// Stands in for the driver launcher TELSO in the upload-step tests: uploads
// nothing and ends with the status $BATCH_TELSO_STATUS (0 when unset), the way
// TELSO ends after its uploads succeeded or failed.
#include <cstdlib>

int main() {
  const char* status = std::getenv("BATCH_TELSO_STATUS");
  return status != nullptr ? std::atoi(status) : 0;
}
