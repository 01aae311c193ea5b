#include "platform/win32/SistemaWin32.h"

#include <windows.h>

#include <algorithm>

#include "platform/Prazo.h"
#include "platform/Texto.h"
#include "platform/win32/AssinaturaWin32.h"
#include "platform/win32/CopiaModulo.h"
#include "platform/win32/ErroSistema.h"
#include "platform/win32/Recursos.h"
#include "platform/win32/SubstituicaoArquivo.h"
#include "platform/win32/TravaDeAtualizacao.h"

namespace plataforma::win32 {

namespace {

// A file opened for reading; the status report also checks its signature through it.
class FonteArquivo : public ArquivoEmExame {
public:
    FonteArquivo(std::wstring caminho, DonoArquivo arquivo)
        : caminho_(std::move(caminho)), arquivo_(std::move(arquivo)) {}

    std::size_t Ler(char* destino, std::size_t n) override {
        const DWORD pedido = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
        DWORD lidos = 0;
        if (!ReadFile(arquivo_.get(), destino, pedido, &lidos, nullptr)) {
            throw ErroDoSistema("Erro ao ler o arquivo");
        }
        return lidos;
    }

    Assinatura Verificar() override {
        SetFilePointer(arquivo_.get(), 0, nullptr, FILE_BEGIN);
        return VerificarAssinatura(arquivo_.get(), caminho_);
    }

    HANDLE get() const { return arquivo_.get(); }

private:
    std::wstring caminho_;
    DonoArquivo arquivo_;
};

std::unique_ptr<FonteArquivo> AbrirParaLer(const std::wstring& caminho, DWORD partilha, DWORD opcoes) {
    DonoArquivo arquivo(CreateFileW(caminho.c_str(), GENERIC_READ, partilha, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN | opcoes, nullptr));
    if (!arquivo) {
        const DWORD erro = GetLastError();
        throw ErroDoSistema(erro, "Não foi possível abrir " + ParaUtf8(caminho));
    }
    return std::make_unique<FonteArquivo>(caminho, std::move(arquivo));
}

}  // namespace

std::wstring SistemaWin32::PastaDoExecutavel() {
    const std::wstring caminho = CaminhoDoExecutavel();
    return caminho.substr(0, caminho.find_last_of(L"\\/") + 1);
}

std::wstring SistemaWin32::CaminhoDoExecutavel() {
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
    return caminho;
}

bool SistemaWin32::ArquivoExiste(const std::wstring& caminho) {
    const DWORD atributos = GetFileAttributesW(caminho.c_str());
    return atributos != INVALID_FILE_ATTRIBUTES && !(atributos & FILE_ATTRIBUTE_DIRECTORY);
}

std::unique_ptr<FonteBytes> SistemaWin32::AbrirLeitura(const std::wstring& caminho) {
    return AbrirParaLer(caminho, FILE_SHARE_READ, 0);
}

std::unique_ptr<ArquivoEmExame> SistemaWin32::AbrirParaExame(const std::wstring& caminho) {
    // Sharing delete lets a launch rename the copy aside, or over it, while it is read: the
    // handle goes on reading what it opened. Writes are not shared, so what is hashed is whole.
    auto fonte = AbrirParaLer(CaminhoEstendido(caminho), FILE_SHARE_READ | FILE_SHARE_DELETE,
                              FILE_FLAG_OPEN_REPARSE_POINT);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(fonte->get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)))
        throw ErroDoSistema(ERROR_CANT_ACCESS_FILE, "O programa não é um arquivo comum");
    return fonte;
}

void SistemaWin32::GravarAtomico(const std::wstring& caminho, std::string_view bytes) {
    if (const DWORD erro = SubstituirArquivo(caminho, kArquivoDoUsuario, bytes))
        throw ErroDoSistema(erro, "Não foi possível gravar " + ParaUtf8(caminho));
}

DadosDoArquivo SistemaWin32::LerDados(const std::wstring& caminho) {
    WIN32_FILE_ATTRIBUTE_DATA dados{};
    if (!GetFileAttributesExW(CaminhoEstendido(caminho).c_str(), GetFileExInfoStandard, &dados)) {
        const DWORD erro = GetLastError();
        throw ErroDoSistema(erro, "Não foi possível ler a data de " + ParaUtf8(caminho));
    }
    ULARGE_INTEGER escrita, tamanho;
    escrita.HighPart = dados.ftLastWriteTime.dwHighDateTime;
    escrita.LowPart = dados.ftLastWriteTime.dwLowDateTime;
    tamanho.HighPart = dados.nFileSizeHigh;
    tamanho.LowPart = dados.nFileSizeLow;
    return DadosDoArquivo{escrita.QuadPart, tamanho.QuadPart};
}

ResultadoCopia SistemaWin32::CopiarArquivo(const std::wstring& origem, const std::wstring& destino,
                                           bool sobrescrever, const ProgressoCopia& progresso,
                                           const PacienciaDaCopia& paciencia,
                                           const AceitarAssinatura& aceitar) {
    return CopiarModulo(origem, destino, sobrescrever, progresso, paciencia, aceitar);
}

std::unique_ptr<ProgramaRetido> SistemaWin32::ReterPrograma(const std::wstring& caminho) {
    return win32::ReterPrograma(CaminhoEstendido(caminho));
}

void SistemaWin32::PrepararLeituras() { LinhasDoProcesso().Preparar(); }

bool SistemaWin32::ComPrazo(std::function<void()> trabalho, std::chrono::milliseconds prazo,
                            const std::function<void()>& enquantoEspera) {
    return LinhasDoProcesso().Executar(std::move(trabalho), prazo, kAtenderDuranteACopia, enquantoEspera);
}

std::size_t SistemaWin32::RemoverSobras(const std::wstring& arquivo) {
    return win32::RemoverSobras(CaminhoEstendido(arquivo));
}

TentativaDeTrava SistemaWin32::TentarTravar(const std::wstring& caminhoDaTrava) {
    return win32::TentarTravar(caminhoDaTrava);
}

std::unique_ptr<VigiaDeTrava> SistemaWin32::VigiarTrava(const std::wstring& caminhoDaTrava) {
    return win32::VigiarTrava(caminhoDaTrava);
}

std::chrono::milliseconds SistemaWin32::Relogio() {
    return std::chrono::milliseconds(GetTickCount64());
}

void SistemaWin32::Pausar(std::chrono::milliseconds duracao) {
    Sleep(static_cast<DWORD>(duracao.count()));
}

void SistemaWin32::EscreverErroPadrao(std::wstring_view texto) {
    // A program without a console has whatever handle it was started with: a file, a pipe, or
    // none at all.
    const HANDLE saida = GetStdHandle(STD_ERROR_HANDLE);
    if (saida == nullptr || saida == INVALID_HANDLE_VALUE) return;
    const std::string bytes = ParaUtf8(texto);
    EscreverTudo(saida, bytes);  // what cannot be written is lost: there is nowhere else to say it
}

void SistemaWin32::CalarAvisosDoSistema() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
}

Falha SistemaWin32::IniciarPrograma(const std::wstring& linhaDeComando) {
    std::wstring linha = linhaDeComando;  // CreateProcessW may write into it
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    inicio.dwFlags = STARTF_USESHOWWINDOW;
    inicio.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION processo{};
    if (!CreateProcessW(nullptr, linha.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &inicio,
                        &processo)) {
        const DWORD erro = GetLastError();
        return FalhaDoSistema(erro == ERROR_SUCCESS ? ERROR_GEN_FAILURE : erro);
    }
    const DonoHandle processoIniciado(processo.hProcess), linhaPrincipal(processo.hThread);
    return {};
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
