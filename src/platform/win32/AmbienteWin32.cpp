#include "platform/win32/AmbienteWin32.h"

#include <windows.h>

#include <iterator>

#include "platform/win32/CargaTardia.h"
#include "platform/win32/Recursos.h"

namespace plataforma::win32 {

std::wstring AmbienteWin32::ExpandirVariaveis(const std::wstring& texto) {
    // Twice at most: the second time with the size the first asked for. A system that asks
    // for more again (beyond the 32K characters it expands) gets the text as typed.
    std::wstring expandido(texto.size() + MAX_PATH, L'\0');
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        const DWORD n = ExpandEnvironmentStringsW(texto.c_str(), expandido.data(),
                                                  static_cast<DWORD>(expandido.size()));
        if (n == 0) break;
        if (n <= expandido.size()) {
            // n counts the terminating NUL. Wine cuts an expansion beyond 32K characters short
            // and still reports the whole size: such a text is no folder either.
            if (expandido.find(L'\0') != n - 1) break;
            expandido.resize(n - 1);
            return expandido;
        }
        expandido.resize(n);
    }
    return texto;
}

std::wstring AmbienteWin32::NomeDoUsuario() {
    // The token's account, as the system names it: never USERNAME, which anyone can set.
    wchar_t nome[257];  // a user name has at most 256 characters
    DWORD tamanho = std::size(nome);
    return GetUserNameW(nome, &tamanho) ? nome : L"";
}

std::wstring AmbienteWin32::PastaDoPerfil() {
    using Perfil = BOOL(WINAPI*)(HANDLE, LPWSTR, LPDWORD);
    const auto perfil = CarregarFuncao<Perfil>(L"userenv.dll", "GetUserProfileDirectoryW");
    HANDLE token = nullptr;
    if (perfil == nullptr || !OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    const DonoHandle dono(token);
    // A profile lies under the profiles' folder, named after the account: far within MAX_PATH.
    wchar_t pasta[MAX_PATH];
    DWORD tamanho = std::size(pasta);
    return perfil(token, pasta, &tamanho) ? pasta : L"";
}

wchar_t AmbienteWin32::SeparadorDecimal() {
    wchar_t separador[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separador,
                        static_cast<int>(std::size(separador))) < 2)
        return L'.';
    return separador[0];
}

}  // namespace plataforma::win32
