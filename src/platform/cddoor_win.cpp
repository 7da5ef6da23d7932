#include "cddoor.h"

#include <mmsystem.h>
#include <windows.h>

namespace platform {

namespace {

// The command names the device by its type, so it needs no separate open and close. The
// returned text and the error code are not examined: without a drive nothing happens.
void sendCdAudioCommand(const char* command)
{
    char returned[127] = {};
    mciSendStringA(command, returned, 127, nullptr);
}

} // namespace

void openCdDoor()
{
    sendCdAudioCommand("set CDAudio door open");
}

void closeCdDoor()
{
    sendCdAudioCommand("set CDAudio door closed");
}

} // namespace platform
