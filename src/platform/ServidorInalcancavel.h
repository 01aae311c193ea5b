// Which failures mean that the server folder cannot be reached at all (its host is unknown or
// down, the network path is gone, it did not answer in time), as opposed to a server that
// answered that the file is not there or not ours to read. One table, kept here so that it is
// tested on every platform; the Win32 backend gives these codes the kind TipoDeFalha::Rede.
#pragma once

#include <array>
#include <chrono>

#include "platform/Falha.h"

namespace plataforma {

// Windows' codes, as numbers: the portable code keeps them only as this table.
inline constexpr std::array kCodigosDeServidorInalcancavel{
    51ul,    // ERROR_REM_NOT_LIST: the remote computer is not available
    53ul,    // ERROR_BAD_NETPATH: the network path was not found (unknown host)
    54ul,    // ERROR_NETWORK_BUSY
    55ul,    // ERROR_DEV_NOT_EXIST: the share is no longer there
    59ul,    // ERROR_UNEXP_NET_ERR
    64ul,    // ERROR_NETNAME_DELETED: the connection went away
    67ul,    // ERROR_BAD_NET_NAME: the share name is not known to the host
    121ul,   // ERROR_SEM_TIMEOUT: the redirector's own timeout
    1222ul,  // ERROR_NO_NET_OR_BAD_PATH
    1231ul,  // ERROR_NETWORK_UNREACHABLE
    1232ul,  // ERROR_HOST_UNREACHABLE
    1236ul,  // ERROR_CONNECTION_ABORTED
    1460ul,  // ERROR_TIMEOUT: also the launcher's own deadline (FalhaDoPrazo)
};

bool CodigoDeServidorInalcancavel(unsigned long codigo);

// A server folder that did not answer within `espera`, said as the system would say a timeout.
Falha FalhaDoPrazo(std::chrono::milliseconds espera);

// Whether the failure means the server could not be reached: the network kinds, the deadline.
inline bool Inalcancavel(const Falha& falha) { return falha.tipo == TipoDeFalha::Rede; }

}  // namespace plataforma
