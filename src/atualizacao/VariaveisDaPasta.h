// The variables of a folder line (line 1 or 2, or the policy that replaces it), expanded as the
// line's origin allows. A machine policy is the administrator's word for every user of the
// machine, and the night run acts on it with the rights of the system: its variables must not
// come from the environment, which the user sets himself (HKCU\Environment, or whatever
// program starts the launcher) and could point the folder anywhere with.
#pragma once

#include <string>

#include "config/Politicas.h"
#include "platform/Sistema.h"

// The line with its variables expanded. A machine policy's come only from what the user cannot
// set: USERNAME from the process's token, USERPROFILE from the profile folder the system
// records, LOCALAPPDATA and APPDATA as that profile's AppData\Local and AppData\Roaming, any
// other from the machine's own environment, taken as stored. One found nowhere there stays as
// typed, which leaves the line incomplete (LinhaIncompleta): the folder is refused. Every other
// line is expanded with the process's environment.
std::wstring ExpandirPasta(plataforma::Sistema& sistema, const std::wstring& linha, config::Origem origem);
