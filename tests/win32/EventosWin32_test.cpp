// The event messages as Zarpar.exe carries them: what windmc compiled from
// res/MensagensDeEventos.mc must read, through FormatMessageW, exactly as that source says,
// with the table's inserts, under the very codes the writer reports.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwctype>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "CaminhosDeTeste.h"
#include "MensagensDeEventos.h"
#include "comum/MensagensCompiladas.h"
#include "eventos/Eventos.h"
#include "platform/Texto.h"

namespace {

// windmc's list of every message code it compiled, with its symbolic name (char*, which C++
// takes from a string literal only with a warning).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wwrite-strings"
#include "MensagensDeEventos.dbg"
#pragma GCC diagnostic pop

using eventos::DefinicaoDoEvento;
using eventos::TabelaDeEventos;

struct ModuloDeDados {
    HMODULE h = LoadLibraryExW(ZARPAR_EXECUTAVEL, nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ~ModuloDeDados() {
        if (h != nullptr) FreeLibrary(h);
    }
};

// The message of `codigo` in the program's message table, with the inserts as %1, %2, ...
std::wstring Formatar(HMODULE modulo, DWORD codigo, const std::vector<std::wstring>& insercoes) {
    std::vector<DWORD_PTR> argumentos;
    for (const std::wstring& insercao : insercoes)
        argumentos.push_back(reinterpret_cast<DWORD_PTR>(insercao.c_str()));
    wchar_t* texto = nullptr;
    const DWORD tamanho = FormatMessageW(
        FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY | FORMAT_MESSAGE_ALLOCATE_BUFFER,
        modulo, codigo, 0, reinterpret_cast<wchar_t*>(&texto), 0,
        reinterpret_cast<va_list*>(argumentos.data()));
    if (tamanho == 0) return L"<FormatMessageW failed: " + std::to_wstring(GetLastError()) + L">";
    std::wstring resultado(texto, tamanho);
    LocalFree(texto);
    return resultado;
}

// The source's text with %N replaced by insercoes[N - 1].
std::wstring Substituir(std::wstring_view modelo, const std::vector<std::wstring>& insercoes) {
    std::wstring texto;
    for (std::size_t i = 0; i < modelo.size(); ++i) {
        std::size_t fim = i + 1;
        while (modelo[i] == L'%' && fim < modelo.size() && std::iswdigit(modelo[fim])) ++fim;
        if (fim == i + 1) {
            texto += modelo[i];
            continue;
        }
        texto += insercoes.at(std::stoul(std::wstring(modelo.substr(i + 1, fim - i - 1))) - 1);
        i = fim - 1;
    }
    return texto;
}

TEST(MensagensDeEventos, CadaMensagemDoProgramaEAdaTabelaComAsInsercoes) {
    const ModuloDeDados zarpar;
    ASSERT_NE(zarpar.h, nullptr) << GetLastError();
    std::string problema;
    const std::vector<MensagemCompilada> fonte =
        LerMensagensCompiladas(std::ifstream(ZARPAR_MENSAGENS_DE_EVENTOS, std::ios::binary), problema);
    ASSERT_EQ(problema, "");
    ASSERT_EQ(fonte.size(), TabelaDeEventos().size());
    for (std::size_t i = 0; i < fonte.size(); ++i) {
        const DefinicaoDoEvento& d = TabelaDeEventos()[i];
        SCOPED_TRACE(static_cast<int>(d.id));
        // Distinct values, one with a '%' and digits, which must land as they are.
        std::vector<std::wstring> insercoes{L"7"};
        for (std::size_t n = 2; n <= d.insercoes + 1; ++n)
            insercoes.push_back(L"valor " + std::to_wstring(n) + L" (100% %1)");
        EXPECT_EQ(plataforma::ParaUtf8(Formatar(zarpar.h, eventos::CodigoDaMensagem(d), insercoes)),
                  plataforma::ParaUtf8(Substituir(fonte[i].texto, insercoes)));
    }
    // Spelled out: the accents must come through the message compiler as they are.
    EXPECT_EQ(Formatar(zarpar.h, eventos::CodigoDaMensagem(*eventos::DefinicaoDe(
                                     eventos::IdDoEvento::ConfiguracaoGravada)),
                       {L"2", L"C:\\Tessel\\config.txt"}),
              L"A configuração do lançador foi gravada.\r\n\r\nArquivo: C:\\Tessel\\config.txt\r\n"
              L"Sessão do Windows: 2");
}

TEST(MensagensDeEventos, CodigosDoCompiladorSaoOsQueOEscritorUsa) {
    std::set<int> compilados;
    for (const auto* linha = MensagensDeEventosSymbolicNames; linha->SymbolicName != nullptr; ++linha) {
        SCOPED_TRACE(linha->SymbolicName);
        const auto id = static_cast<eventos::IdDoEvento>(linha->MessageId & 0xFFFF);
        const DefinicaoDoEvento* definicao = eventos::DefinicaoDe(id);
        ASSERT_NE(definicao, nullptr) << "a compiled message that the table does not have";
        EXPECT_EQ(eventos::CodigoDaMensagem(*definicao), linha->MessageId);
        compilados.insert(static_cast<int>(id));
    }
    EXPECT_EQ(compilados.size(), TabelaDeEventos().size()) << "a row without a compiled message";
}

}  // namespace
