#include "cddoor.h"

namespace platform {

void openCdDoor() {}
void closeCdDoor() {}

} // namespace platform
