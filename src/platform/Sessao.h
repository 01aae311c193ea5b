// The session the process runs in and the rights of its account.
#pragma once

#include <string>

namespace plataforma {

class Sessao {
public:
    // Whether the process runs in a network logon, as a remote shell does: such a session has
    // no credentials to present to a second machine, so a share on another server is closed
    // to it.
    virtual bool SessaoDeRede() = 0;

    // Whether the process runs with an administrator's rights: as the local system account, or
    // with the Administrators group enabled in its token (elevated). False when that cannot be
    // told.
    virtual bool ComDireitosDeAdministrador() = 0;

    // Enables one privilege ("SeShutdownPrivilege") on the process's own token, opened with
    // the right to adjust privileges and closed again on every path. False when a step fails.
    virtual bool HabilitarPrivilegio(const std::wstring& nome) = 0;
    // Asks Windows to log the session of the logged-on user off. False when Windows refuses.
    virtual bool EncerrarSessao() = 0;

protected:
    ~Sessao() = default;  // held by what made it, never deleted through this
};

}  // namespace plataforma
