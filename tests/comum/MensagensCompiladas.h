// The event messages' one source, res/MensagensDeEventos.mc, read back for the tests that hold
// it to the table of events (natively) and to what windmc compiled into Zarpar.exe (under Wine).
#pragma once

#include <istream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Texto.h"

// One message of res/MensagensDeEventos.mc: its header lines as written, and its text (CR LF
// line ends, which the compiler keeps, and without the "%0" that closes it).
struct MensagemCompilada {
    std::string id, severidade, nome;
    std::wstring texto;
};

// The messages of res/MensagensDeEventos.mc, read from `arquivo`, in file order after its
// fixed preamble; what the file holds besides is reported in problema.
inline std::vector<MensagemCompilada> LerMensagensCompiladas(std::istream&& arquivo, std::string& problema) {
    if (!arquivo) {
        problema = "cannot read the message compiler's source";
        return {};
    }
    std::stringstream lido;
    lido << arquivo.rdbuf();
    std::string fonte = lido.str();
    const std::string preambulo =
        "MessageIdTypedef=DWORD\r\n"
        "SeverityNames=(Informacao=0x1:STATUS_SEVERITY_INFORMATIONAL\r\n"
        "               Aviso=0x2:STATUS_SEVERITY_WARNING\r\n"
        "               Erro=0x3:STATUS_SEVERITY_ERROR)\r\n"
        "LanguageNames=(PortuguesDoBrasil=0x416:MSG00416)\r\n";
    const std::size_t inicio = fonte.find(preambulo);
    if (inicio == std::string::npos) {
        problema = "the preamble is not as the messages need it";
        return {};
    }
    std::vector<MensagemCompilada> mensagens;
    const std::regex mensagem("\r\nMessageId=(\\d+)\r\nSeverity=(\\w+)\r\nSymbolicName=(\\w+)\r\n"
                              "Language=PortuguesDoBrasil\r\n((?:(?!\r\n\\.\r\n)[\\s\\S])*)%0\r\n\\.\r\n");
    auto resto = fonte.cbegin() + static_cast<std::ptrdiff_t>(inicio + preambulo.size());
    for (std::smatch m; std::regex_search(resto, fonte.cend(), m, mensagem, std::regex_constants::match_continuous);
         resto = m[0].second)
        mensagens.push_back({m[1], m[2], m[3], plataforma::DeUtf8(m[4].str())});
    if (resto != fonte.cend()) problema = "unread from: " + std::string(resto, fonte.cend()).substr(0, 80);
    return mensagens;
}
