#include "windoworder.h"

namespace platform {

void setStaysOnTop(QWidget&, bool) {}

} // namespace platform
