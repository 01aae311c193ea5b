// ZarparSenha.exe: console entry of the administration program that sets the configuration
// password (see senha/DefinirSenha.h). Only console input and output happen here.
#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/Texto.h"
#include "platform/win32/ArquivosWin32.h"
#include "platform/win32/ErroSistema.h"
#include "platform/win32/ProcessosWin32.h"
#include "senha/DefinirSenha.h"

namespace {

// The console's input mode while echo is off. Ctrl+C ends the process without unwinding, so
// the handler gives the console its echo back first; the process then ends as the default
// handler would end it, with STATUS_CONTROL_C_EXIT (never 0, which would read as success).
std::atomic<HANDLE> gEntradaSemEco{nullptr};
std::atomic<DWORD> gModoOriginal{0};

BOOL WINAPI AoInterromper(DWORD evento) {
    if (const HANDLE entrada = gEntradaSemEco.load()) SetConsoleMode(entrada, gModoOriginal.load());
    if (evento == CTRL_C_EVENT || evento == CTRL_BREAK_EVENT) ExitProcess(STATUS_CONTROL_C_EXIT);
    return FALSE;
}

// Echo off for as long as it lives; the previous mode comes back on every path.
class SemEco {
public:
    SemEco(HANDLE entrada, DWORD modo) : entrada_(entrada), modo_(modo) {
        gModoOriginal = modo;
        gEntradaSemEco = entrada;
        ativo_ = SetConsoleMode(entrada, (modo & ~ENABLE_ECHO_INPUT) | ENABLE_LINE_INPUT |
                                             ENABLE_PROCESSED_INPUT) != FALSE;
    }
    SemEco(const SemEco&) = delete;
    SemEco& operator=(const SemEco&) = delete;
    ~SemEco() {
        SetConsoleMode(entrada_, modo_);
        gEntradaSemEco = nullptr;
    }
    bool Ativo() const { return ativo_; }

private:
    HANDLE entrada_;
    DWORD modo_;
    bool ativo_ = false;
};

class TerminalWin32 final : public senha::TerminalSenha {
public:
    bool EntradaInterativa() override {
        DWORD modo = 0;
        return GetConsoleMode(Entrada(), &modo) != FALSE;
    }

    std::optional<std::wstring> LerSemEco(const std::wstring& pergunta) override {
        DWORD modo = 0;
        if (!GetConsoleMode(Entrada(), &modo)) return std::nullopt;
        EscreverErro(pergunta);
        std::wstring linha;
        bool leuAlgo = false;
        {
            const SemEco semEco(Entrada(), modo);
            // A typed password must never show: without echo off, read nothing.
            if (!semEco.Ativo()) return std::nullopt;
            wchar_t bloco[256];
            for (;;) {
                DWORD lidos = 0;
                if (!ReadConsoleW(Entrada(), bloco, static_cast<DWORD>(std::size(bloco)), &lidos,
                                  nullptr) ||
                    lidos == 0) {
                    break;
                }
                leuAlgo = true;
                // Beyond this the password is too long anyway; the rest of the line is drained.
                if (linha.size() < 4 * senha::kMaiorSenha) linha.append(bloco, lidos);
                const bool fimDeLinha = std::wstring_view(bloco, lidos).find(L'\n') !=
                                        std::wstring_view::npos;
                SecureZeroMemory(bloco, sizeof bloco);
                if (fimDeLinha) break;
            }
        }
        EscreverErro(L"\n");  // Enter was not echoed either
        if (!leuAlgo) return std::nullopt;
        linha = linha.substr(0, linha.find_first_of(L"\r\n"));
        return linha;
    }

    std::size_t LerEntrada(char* destino, std::size_t n) override {
        const HANDLE entrada = Entrada();
        if (entrada == nullptr || entrada == INVALID_HANDLE_VALUE) return 0;
        DWORD lidos = 0;
        if (!ReadFile(entrada, destino, static_cast<DWORD>(n), &lidos, nullptr)) {
            // The writing end of a pipe closed: the end of the input, not an error.
            if (GetLastError() == ERROR_BROKEN_PIPE) return 0;
            throw plataforma::win32::ErroDoSistema("Erro ao ler a entrada padrão");
        }
        return lidos;
    }

    void Escrever(const std::wstring& texto) override { EscreverEm(STD_OUTPUT_HANDLE, texto); }
    void EscreverErro(const std::wstring& texto) override { EscreverEm(STD_ERROR_HANDLE, texto); }

private:
    static HANDLE Entrada() { return GetStdHandle(STD_INPUT_HANDLE); }

    // A console gets the text as it is; a file or a pipe gets UTF-8 with CR LF line ends.
    static void EscreverEm(DWORD qual, const std::wstring& texto) {
        const HANDLE saida = GetStdHandle(qual);
        if (saida == nullptr || saida == INVALID_HANDLE_VALUE) return;
        DWORD modo = 0, escritos = 0;
        if (GetConsoleMode(saida, &modo)) {
            WriteConsoleW(saida, texto.data(), static_cast<DWORD>(texto.size()), &escritos, nullptr);
            return;
        }
        std::wstring comCrLf;
        for (const wchar_t c : texto) {
            if (c == L'\n') comCrLf += L'\r';
            comCrLf += c;
        }
        const std::string bytes = plataforma::ParaUtf8(comCrLf);
        WriteFile(saida, bytes.data(), static_cast<DWORD>(bytes.size()), &escritos, nullptr);
    }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    SetConsoleCtrlHandler(AoInterromper, TRUE);
    TerminalWin32 terminal;
    return senha::ExecutarComGuarda(terminal, [&] {
        plataforma::win32::ArquivosWin32 arquivos;
        plataforma::win32::ProcessosWin32 processos;
        return senha::ExecutarZarparSenha(std::vector<std::wstring>(argv + 1, argv + argc), arquivos,
                                          processos, terminal);
    });
}
