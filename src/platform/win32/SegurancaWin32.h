// Security descriptors of Windows turned into the launcher's own description of who may do
// what (platform/Seguranca.h), and the accounts that description names.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/Seguranca.h"

namespace plataforma::win32 {

using Sid = std::vector<BYTE>;

// A well-known account or group (WinLocalSystemSid, ...); empty when it cannot be made.
Sid SidConhecido(WELL_KNOWN_SID_TYPE tipo);
// The user the process runs as; empty when the token cannot be read.
Sid SidDoUsuario();

// The owner and the access list of a descriptor: a null owner is none, a missing or null list
// is none (everybody may do everything). Allow entries of every kind are kept; those of object
// or compound kinds, which name their account elsewhere, count as somebody else's; CREATOR
// OWNER counts as the user.
SegurancaDaPasta SegurancaDe(PSECURITY_DESCRIPTOR descritor);

}  // namespace plataforma::win32
