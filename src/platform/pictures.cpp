#include "pictures.h"

namespace platform {

Picture loadPicture(const QString&, const QSize&)
{
    return {QImage(), QStringLiteral("not yet")};
}

} // namespace platform
