// Update-and-launch: the local copy of a module is made equal to the server's copy, judged by
// their file times, and then started. It works on any program file name and needs no window:
// what it has to tell the person at the screen goes through AvisosDoLancamento.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Sistema.h"

// Message texts of update-and-launch.
inline constexpr wchar_t kMsgSemConfig[] = L"Arquivo de configuração não encontrado.";
inline constexpr wchar_t kMsgSemServidor[] =
    L"Arquivo não encontrado no servidor. Entre em contato com o suporte!";
inline constexpr wchar_t kMsgLocalInvalido[] = L"Local Invalido";
inline constexpr wchar_t kMsgConfigIlegivel[] =
    L"Não foi possível ler o arquivo de configuração (config.txt). Nenhum módulo foi iniciado.";

class AvisosDoLancamento {
public:
    virtual ~AvisosDoLancamento() = default;
    // The plain message dialog; returns once it is dismissed.
    virtual void Mensagem(const std::wstring& texto) = 0;
    // How far the copy of a program (its file name) has come, from 0 to total.
    virtual void Progresso(const std::wstring& programa, std::uint64_t copiados,
                           std::uint64_t total) = 0;
};

// The file's last-write time as text in the user's formats. Throws plataforma::ErroES.
std::wstring DataComoTexto(plataforma::Sistema& sistema, const std::wstring& arquivo);

// Makes the local copy of `abrir` equal to the server's and starts it, followed by the
// parameter string; with the REST router on the companion starts too. Every failure of the
// files is reported through avisos or leads to starting the local copy as it is; only what
// avisos itself throws reaches the caller.
void AtualizarEIniciar(plataforma::Sistema& sistema, AvisosDoLancamento& avisos,
                       const std::wstring& abrir, const std::wstring& parametros,
                       bool restRouter);
