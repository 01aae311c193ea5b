// What a launch says to the person at the screen when it starts nothing, or starts the local
// copy as it is. A refused program's wording is the publisher check's (MsgProgramaRecusado).
#pragma once

#include <string>

inline constexpr wchar_t kMsgSemConfig[] = L"Arquivo de configuração não encontrado.";
inline constexpr wchar_t kMsgSemServidor[] =
    L"Arquivo não encontrado no servidor. Entre em contato com o suporte!";
inline constexpr wchar_t kMsgLocalInvalido[] = L"Local Invalido";
inline constexpr wchar_t kMsgServidorMudou[] =
    L"O arquivo do servidor foi substituído enquanto era copiado. Tente de novo.";
inline constexpr wchar_t kMsgConfigIlegivel[] =
    L"Não foi possível ler o arquivo de configuração (config.txt). Nenhum módulo foi iniciado.";
// Follows the reason why a folder must not be used.
inline constexpr wchar_t kMsgNadaIniciado[] = L"Nenhum módulo foi iniciado. Entre em contato com o suporte!";

// A server folder that did not answer in time, or whose host cannot be reached.
inline std::wstring MsgServidorNaoRespondeu(const std::wstring& pasta) {
    return L"O servidor não respondeu: " + pasta + L". Entre em contato com o suporte!";
}
