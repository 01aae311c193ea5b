#include "platform/win32/SistemaWin32.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "platform/win32/CopiaModulo.h"
#include "platform/win32/ErroSistema.h"
#include "platform/win32/Recursos.h"

namespace plataforma::win32 {

namespace {

class FonteArquivo : public FonteBytes {
public:
    explicit FonteArquivo(DonoArquivo arquivo) : arquivo_(std::move(arquivo)) {}

    std::size_t Ler(char* destino, std::size_t n) override {
        const DWORD pedido = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
        DWORD lidos = 0;
        if (!ReadFile(arquivo_.get(), destino, pedido, &lidos, nullptr)) {
            throw ErroDoSistema("Erro ao ler o arquivo");
        }
        return lidos;
    }

private:
    DonoArquivo arquivo_;
};

SYSTEMTIME ParaSystemTime(const DataHora& q) {
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(q.ano);
    st.wMonth = static_cast<WORD>(q.mes);
    st.wDay = static_cast<WORD>(q.dia);
    st.wHour = static_cast<WORD>(q.hora);
    st.wMinute = static_cast<WORD>(q.minuto);
    st.wSecond = static_cast<WORD>(q.segundo);
    return st;
}

// Removes the temporary file unless it was moved into place.
class Temporario {
public:
    explicit Temporario(std::wstring caminho) : caminho_(std::move(caminho)) {}
    Temporario(const Temporario&) = delete;
    Temporario& operator=(const Temporario&) = delete;
    ~Temporario() {
        if (!movido_) DeleteFileW(caminho_.c_str());
    }
    const wchar_t* c_str() const { return caminho_.c_str(); }
    // The system's error code of the move, 0 when it took place.
    DWORD MoverPara(const std::wstring& destino) {
        constexpr DWORD modo = MOVEFILE_WRITE_THROUGH | MOVEFILE_REPLACE_EXISTING;
        if (!MoveFileExW(caminho_.c_str(), destino.c_str(), modo)) return GetLastError();
        movido_ = true;
        return ERROR_SUCCESS;
    }

private:
    std::wstring caminho_;
    bool movido_ = false;
};

// Writes all of bytes at the file's current position. The system's error code, 0 on success.
DWORD Escrever(HANDLE arquivo, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD pedido = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD escritos = 0;
        if (!WriteFile(arquivo, bytes.data(), pedido, &escritos, nullptr)) return GetLastError();
        if (escritos == 0) return ERROR_WRITE_FAULT;  // no progress and no reason given
        bytes.remove_prefix(escritos);
    }
    return ERROR_SUCCESS;
}

// Replaces the whole content of a file that already exists, through its own handle: the
// old content is read first and put back should the writing fail half-way. False when the
// file cannot be opened for writing or the new content did not take; the file is then
// as it was, unless even putting it back failed.
bool ReescreverNoLugar(const std::wstring& caminho, std::string_view bytes) {
    DonoArquivo arquivo(CreateFileW(caminho.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!arquivo) return false;
    std::string antigo;
    char bloco[64 * 1024];
    for (;;) {
        DWORD lidos = 0;
        if (!ReadFile(arquivo.get(), bloco, sizeof bloco, &lidos, nullptr)) return false;
        if (lidos == 0) break;
        antigo.append(bloco, lidos);
    }
    const auto substituir = [&](std::string_view conteudo) {
        return SetFilePointer(arquivo.get(), 0, nullptr, FILE_BEGIN) == 0 &&
               Escrever(arquivo.get(), conteudo) == ERROR_SUCCESS && SetEndOfFile(arquivo.get()) &&
               FlushFileBuffers(arquivo.get());
    };
    if (substituir(bytes)) return true;
    substituir(antigo);
    return false;
}

}  // namespace

std::wstring ArquivoTemporarioPara(const std::wstring& destino) {
    wchar_t sufixo[32];
    std::swprintf(sufixo, std::size(sufixo), L".~%lx.tmp", GetCurrentProcessId());
    return destino + sufixo;
}

std::wstring SistemaWin32::PastaDoExecutavel() {
    std::wstring caminho(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, caminho.data(), static_cast<DWORD>(caminho.size()));
        if (n == 0) throw ErroDoSistema("Caminho do programa indisponível");
        if (n < caminho.size()) {
            caminho.resize(n);
            break;
        }
        caminho.resize(caminho.size() * 2);
    }
    return caminho.substr(0, caminho.find_last_of(L"\\/") + 1);
}

bool SistemaWin32::ArquivoExiste(const std::wstring& caminho) {
    const DWORD atributos = GetFileAttributesW(caminho.c_str());
    return atributos != INVALID_FILE_ATTRIBUTES && !(atributos & FILE_ATTRIBUTE_DIRECTORY);
}

std::unique_ptr<FonteBytes> SistemaWin32::AbrirLeitura(const std::wstring& caminho) {
    DonoArquivo arquivo(CreateFileW(caminho.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!arquivo) {
        const DWORD erro = GetLastError();
        throw ErroDoSistema(erro, "Não foi possível abrir " + Utf8(caminho));
    }
    return std::make_unique<FonteArquivo>(std::move(arquivo));
}

void SistemaWin32::GravarAtomico(const std::wstring& caminho, std::string_view bytes) {
    const std::string falha = "Não foi possível gravar " + Utf8(caminho);
    // Windows refuses to replace a read-only file; Wine lets root do it. Ask the attribute,
    // so the file is kept either way.
    const DWORD atributos = GetFileAttributesW(caminho.c_str());
    if (atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_READONLY))
        throw ErroDoSistema(ERROR_ACCESS_DENIED, falha);
    Temporario temporario(ArquivoTemporarioPara(caminho));
    {
        DonoArquivo arquivo(CreateFileW(temporario.c_str(), GENERIC_WRITE, 0, nullptr,
                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!arquivo) {
            // The folder takes no new file (a user allowed to change config.txt only).
            const DWORD erro = GetLastError();
            if (ReescreverNoLugar(caminho, bytes)) return;
            throw ErroDoSistema(erro, falha);
        }
        DWORD erro = Escrever(arquivo.get(), bytes);
        if (erro == ERROR_SUCCESS && !FlushFileBuffers(arquivo.get())) erro = GetLastError();
        if (erro != ERROR_SUCCESS) throw ErroDoSistema(erro, falha);
    }
    if (const DWORD erro = temporario.MoverPara(caminho); erro != ERROR_SUCCESS)
        throw ErroDoSistema(erro, falha);
}

DataHora SistemaWin32::DataDoArquivo(const std::wstring& caminho) {
    // No sharing: this fails while any other handle on the file is open.
    DonoArquivo arquivo(CreateFileW(caminho.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!arquivo) {
        const DWORD erro = GetLastError();
        throw ErroDoSistema(erro, "Não foi possível abrir " + Utf8(caminho));
    }
    FILETIME escrita{}, local{};
    WORD data = 0, hora = 0;
    if (!GetFileTime(arquivo.get(), nullptr, nullptr, &escrita) ||
        !FileTimeToLocalFileTime(&escrita, &local) || !FileTimeToDosDateTime(&local, &data, &hora)) {
        const DWORD erro = GetLastError();
        throw ErroDoSistema(erro, "Data inválida em " + Utf8(caminho));
    }
    return DataHora{1980 + (data >> 9), (data >> 5) & 0x0F, data & 0x1F,
                    hora >> 11,         (hora >> 5) & 0x3F, (hora & 0x1F) * 2};
}

DataHora SistemaWin32::Hoje() {
    SYSTEMTIME agora{};
    GetLocalTime(&agora);
    return DataHora{agora.wYear, agora.wMonth, agora.wDay, 0, 0, 0};
}

std::wstring SistemaWin32::FormatarDataHora(const DataHora& quando) {
    const SYSTEMTIME st = ParaSystemTime(quando);
    wchar_t data[128] = {}, hora[128] = {};
    // Two equal empty texts would pass for equal times and skip an update: fail instead.
    if (GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, data,
                        static_cast<int>(std::size(data)), nullptr) == 0 ||
        GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &st, nullptr, hora,
                        static_cast<int>(std::size(hora))) == 0)
        throw ErroDoSistema("Não foi possível escrever a data do arquivo");
    return std::wstring(data) + L" " + hora;
}

bool SistemaWin32::CopiarArquivo(const std::wstring& origem, const std::wstring& destino,
                                 bool sobrescrever, const ProgressoCopia& progresso) {
    return CopiarModulo(origem, destino, sobrescrever, progresso);
}

bool SistemaWin32::IniciarPrograma(const std::wstring& linhaDeComando) {
    std::wstring linha = linhaDeComando;  // CreateProcessW may write into it
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    inicio.dwFlags = STARTF_USESHOWWINDOW;
    inicio.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION processo{};
    if (!CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &inicio,
                        &processo)) {
        return false;
    }
    const DonoHandle processoIniciado(processo.hProcess), linhaPrincipal(processo.hThread);
    return true;
}

wchar_t SistemaWin32::SeparadorDecimal() {
    wchar_t separador[8] = {};
    if (GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separador,
                        static_cast<int>(std::size(separador))) < 2)
        return L'.';
    return separador[0];
}

bool SistemaWin32::HabilitarPrivilegio(const std::wstring& nome) {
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

bool SistemaWin32::EncerrarSessao(unsigned flags) { return ExitWindowsEx(flags, 0) != FALSE; }

}  // namespace plataforma::win32
