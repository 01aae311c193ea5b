// The launcher's event writer on the real system call. Wine's event log keeps nothing, but it
// traces each ReportEventW: its type and message code on the advapi channel, and each string
// on the eventlog channel, at the level of the event (trace, warn, err).
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "apoio/Instalacao.h"

namespace {

using namespace e2e;

struct Relatado {
    int chamadas = 0;  // ReportEventW calls
    std::string tipo, codigo, usuario;
    std::vector<std::string> textos;  // as Wine traces them: level:"text"
};

Relatado Escrever(const std::vector<std::string>& argumentos) {
    ExigirAmbienteWine();
    const Resultado r = Executar(ComWine(BinWindows() / "EscritorDeEvento.exe", argumentos),
                                 milliseconds(30000), {},
                                 {{"WINEDEBUG", "+eventlog,fixme+advapi"}});
    EXPECT_EQ(r.codigo, 0) << r.erros;
    // ReportEventW (source, type, category, code, user SID, count, data size, strings, data)
    const std::regex chamada(R"(:advapi:ReportEventW \(\w+,0x(\w+),0x\w+,0x(\w+),(\w+),)");
    const std::regex texto(R"(:(trace|warn|err):eventlog:ReportEventW L"(.*)\"$)");
    Relatado relatado;
    std::istringstream linhas(r.erros);
    for (std::string linha; std::getline(linhas, linha);) {
        std::smatch m;
        if (std::regex_search(linha, m, chamada)) {
            ++relatado.chamadas;
            relatado.tipo = m[1], relatado.codigo = m[2], relatado.usuario = m[3];
        } else if (std::regex_search(linha, m, texto)) {
            relatado.textos.push_back(m[1].str() + ":" + m[2].str());
        }
    }
    return relatado;
}

TEST(EscritorDeEventos, CadaNivelChegaComTipoCodigoUsuarioSessaoEInsercoes) {
    const struct {
        std::vector<std::string> argumentos;
        std::string tipo, codigo, nivel;
    } casos[] = {
        {{"1004", "C:/Tessel/config.txt"}, "0004", "400003ec", "trace"},
        {{"2002"}, "0002", "800007d2", "warn"},
        {{"3005", "C:/Tessel/Olvar.exe", "nenhum", "acesso negado", "5"}, "0001", "c0000bbd", "err"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.argumentos.front());
        const Relatado r = Escrever(caso.argumentos);
        ASSERT_EQ(r.chamadas, 1);
        EXPECT_EQ(r.tipo, caso.tipo);
        EXPECT_EQ(r.codigo, caso.codigo);
        EXPECT_NE(r.usuario.find_first_not_of('0'), std::string::npos) << "no user SID";
        // The session first, then the inserts in their order.
        ASSERT_EQ(r.textos.size(), caso.argumentos.size());
        EXPECT_TRUE(std::regex_match(r.textos[0], std::regex(caso.nivel + R"(:\d+)"))) << r.textos[0];
        for (std::size_t i = 1; i < caso.argumentos.size(); ++i)
            EXPECT_EQ(r.textos[i], caso.nivel + ":" + caso.argumentos[i]);
    }
}

TEST(EscritorDeEventos, IdForaDaTabelaNaoEscreveNada) {
    const Relatado r = Escrever({"999", "x"});
    EXPECT_EQ(r.chamadas, 0);
    EXPECT_TRUE(r.textos.empty());
}

}  // namespace
