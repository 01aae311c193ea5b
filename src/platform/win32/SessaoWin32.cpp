#include "platform/win32/SessaoWin32.h"

#include <windows.h>

#include "platform/win32/Recursos.h"
#include "platform/win32/SegurancaWin32.h"

namespace plataforma::win32 {

bool SessaoWin32::ComDireitosDeAdministrador() {
    // Asked of the token in effect: a filtered (not elevated) token holds the group for denying
    // only; the system's own token has it enabled.
    BYTE administradores[SECURITY_MAX_SID_SIZE];
    DWORD tamanho = sizeof administradores;
    BOOL membro = FALSE;
    return CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administradores, &tamanho) &&
           CheckTokenMembership(nullptr, administradores, &membro) && membro;
}

bool SessaoWin32::HabilitarPrivilegio(const std::wstring& nome) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token)) return false;
    const DonoHandle dono(token);
    TOKEN_PRIVILEGES privilegios{};
    privilegios.PrivilegeCount = 1;
    privilegios.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    if (!LookupPrivilegeValueW(nullptr, nome.c_str(), &privilegios.Privileges[0].Luid)) return false;
    // AdjustTokenPrivileges succeeds also when the token lacks the privilege; that case is
    // told by ERROR_NOT_ALL_ASSIGNED.
    return AdjustTokenPrivileges(token, FALSE, &privilegios, 0, nullptr, nullptr) &&
           GetLastError() == ERROR_SUCCESS;
}

bool SessaoWin32::EncerrarSessao() { return ExitWindowsEx(EWX_LOGOFF, 0) != FALSE; }

bool SessaoWin32::SessaoDeRede() {
    // The token of a network logon (a remote shell, a service's client) holds the NETWORK group.
    Sid rede = SidConhecido(WinNetworkSid);
    BOOL membro = FALSE;
    return !rede.empty() && CheckTokenMembership(nullptr, rede.data(), &membro) && membro;
}

}  // namespace plataforma::win32
