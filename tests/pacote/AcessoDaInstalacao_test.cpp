// The access lists the installer gives its folder, judged by who ends up with which rights once
// Windows has put each list together with what the folder hands down. Natively only: Wine
// stores no list a program sets, so only these tables can judge them (the package tests check
// that the installation asks Windows for these same lists).
#include <gtest/gtest.h>

#include <string>

#include "AcessoDaInstalacao.h"
#include "ListaSddl.h"

namespace {

using namespace teste_sddl;
using pacote::ListaDeAcesso;

const std::wstring kPasta = L"C:\\Tessel\\";

std::string Estreito(const std::wstring& texto) { return std::string(texto.begin(), texto.end()); }

Lista LerOuFalhar(const ListaDeAcesso& lista) {
    const auto lida = Ler(Estreito(lista.sddl));
    EXPECT_TRUE(lida) << Estreito(lista.sddl);
    return lida.value_or(Lista{});
}

TEST(AcessoDaInstalacao, APastaEOsArquivosSoOsAdministradoresMudam) {
    for (const bool configGravavel : {false, true}) {
        SCOPED_TRACE(configGravavel ? "config.txt writable by users" : "default");
        const auto listas = pacote::ListasDaInstalacao(kPasta, configGravavel);
        ASSERT_FALSE(listas.empty());
        // The folder first: from then on nobody else changes what is in it.
        ASSERT_EQ(listas[0].caminho, kPasta);
        ASSERT_TRUE(listas[0].pasta);
        const Lista pasta = LerOuFalhar(listas[0]);
        EXPECT_TRUE(pasta.protegida) << "the drive's root would hand users Modify";
        EXPECT_EQ(pasta.dono, "BA");
        const auto naPasta = Efetiva(pasta, true, nullptr);
        EXPECT_EQ(DireitosDe(naPasta, "SY"), kTudo);
        EXPECT_EQ(DireitosDe(naPasta, "BA"), kTudo);
        EXPECT_EQ(DireitosDe(naPasta, "BU"), kLerEExecutar);
        EXPECT_EQ(DireitosDe(naPasta) & kMudar, 0u);

        std::vector<std::wstring> arquivos;
        for (std::size_t i = 1; i < listas.size(); ++i) {
            const ListaDeAcesso& lista = listas[i];
            SCOPED_TRACE(Estreito(lista.caminho));
            arquivos.push_back(lista.caminho);
            EXPECT_FALSE(lista.pasta);
            const Lista propria = LerOuFalhar(lista);
            EXPECT_FALSE(propria.protegida) << "a file takes what the folder hands down";
            EXPECT_EQ(propria.dono, "BA") << "an owner may change the list";
            const auto efetiva = Efetiva(propria, false, &pasta);
            EXPECT_EQ(DireitosDe(efetiva, "SY"), kTudo);
            EXPECT_EQ(DireitosDe(efetiva, "BA"), kTudo);
            EXPECT_EQ(DireitosDe(efetiva, "BU") & kLerEExecutar, kLerEExecutar);
            const bool usuariosMudam = configGravavel && lista.caminho == kPasta + L"config.txt";
            // Users may change the file, not its list or owner, and not make files beside it.
            EXPECT_EQ(DireitosDe(efetiva, "BU") & kMudar, usuariosMudam ? 0x00010116u : 0u);
            for (const Entrada& e : propria.entradas) EXPECT_EQ(e.conta, "BU");
        }
        EXPECT_EQ(arquivos, (std::vector<std::wstring>{kPasta + L"Zarpar.exe", kPasta + L"ZarparSenha.exe",
                                                       kPasta + L"Zarpar.senha", kPasta + L"config.txt"}));
    }
}

TEST(AcessoDaInstalacao, PastaLocalDentroDaInstalacaoOsUsuariosMudam) {
    const struct {
        std::wstring local;
        std::wstring caminho;  // the folder that gets the list; empty: none
        std::wstring motivo;   // the start of why not
    } casos[] = {
        {L"C:\\Tessel\\Modulos\\", L"C:\\Tessel\\Modulos\\", L""},
        {L"c:\\tessel\\modulos", L"c:\\tessel\\modulos\\", L""},
        {L"C:/Tessel/Dados/Modulos/", L"C:\\Tessel\\Dados\\Modulos\\", L""},
        {L"C:\\Tessel\\", L"", L"a pasta local C:\\Tessel\\ é a própria pasta de instalação"},
        {L"C:\\Tessel", L"", L"a pasta local C:\\Tessel\\ é a própria pasta de instalação"},
        {L"C:\\Tessel2\\Modulos\\", L"", L"a pasta local C:\\Tessel2\\Modulos\\ não fica dentro"},
        {L"D:\\Modulos\\", L"", L"a pasta local D:\\Modulos\\ não fica dentro"},
        {L"%LOCALAPPDATA%\\Tessel\\", L"", L"a pasta local %LOCALAPPDATA%\\Tessel\\ nomeia uma variável"},
        {L"C:\\Tessel\\%USERNAME%\\", L"", L"a pasta local C:\\Tessel\\%USERNAME%\\ nomeia uma variável"},
        {L"", L"", L"config.txt não informa a pasta local"},
        // Names Windows would shorten or read otherwise, some into the folder above.
        {L"C:\\Tessel\\..\\Windows\\", L"", L"a pasta local C:\\Tessel\\..\\Windows\\ tem um nome"},
        {L"C:\\Tessel\\...\\", L"", L"a pasta local C:\\Tessel\\...\\ tem um nome"},
        {L"C:\\Tessel\\Modulos.\\", L"", L"a pasta local C:\\Tessel\\Modulos.\\ tem um nome"},
        {L"C:\\Tessel\\Modulos \\", L"", L"a pasta local C:\\Tessel\\Modulos \\ tem um nome"},
        {L"C:\\Tessel\\\\Modulos\\", L"", L"a pasta local C:\\Tessel\\\\Modulos\\ tem um nome"},
        {L"C:\\Tessel\\Modulos::$INDEX_ALLOCATION\\", L"", L"a pasta local C:\\Tessel\\Modulos::"},
    };
    const Lista pasta = LerOuFalhar(pacote::ListasDaInstalacao(kPasta, false)[0]);
    for (const auto& c : casos) {
        SCOPED_TRACE(Estreito(c.local));
        std::wstring motivo;
        const auto lista = pacote::ListaDaPastaLocal(kPasta, c.local, false, motivo);
        EXPECT_EQ(lista.has_value(), !c.caminho.empty());
        if (!lista) {
            EXPECT_EQ(motivo.rfind(c.motivo, 0), 0u) << Estreito(motivo);
            continue;
        }
        EXPECT_EQ(lista->caminho, c.caminho);
        EXPECT_TRUE(lista->pasta);
        const Lista propria = LerOuFalhar(*lista);
        EXPECT_EQ(propria.dono, "BA");
        const auto efetiva = Efetiva(propria, true, &pasta);
        EXPECT_EQ(DireitosDe(efetiva, "BA"), kTudo);
        EXPECT_EQ(DireitosDe(efetiva, "SY"), kTudo);
        // Users make, change and delete the copies, but neither the list nor the owner.
        EXPECT_EQ(DireitosDe(efetiva, "BU") & kMudar, 0x00010116u);
        // And so they may in what the folder holds: a copy made there inherits it.
        Lista copia;
        const auto naCopia = Efetiva(copia, false, &propria);
        EXPECT_EQ(DireitosDe(naCopia, "BU") & kMudar, 0x00010116u);
    }
}

// With trusted publishers on, a launch refuses a module folder that others may write: the
// installer leaves it to the administrators (the night run keeps it current), and what was
// granted there before goes.
TEST(AcessoDaInstalacao, PastaLocalComEditoresConfiaveisSoDosAdministradores) {
    std::wstring motivo;
    const auto lista = pacote::ListaDaPastaLocal(kPasta, L"C:\\Tessel\\Modulos\\", true, motivo);
    ASSERT_TRUE(lista);
    const Lista propria = LerOuFalhar(*lista);
    EXPECT_EQ(propria.dono, "BA");
    EXPECT_TRUE(propria.entradas.empty()) << "no entry of its own";
    const Lista pasta = LerOuFalhar(pacote::ListasDaInstalacao(kPasta, false)[0]);
    const auto efetiva = Efetiva(propria, true, &pasta);
    EXPECT_EQ(DireitosDe(efetiva, "BA"), kTudo);
    EXPECT_EQ(DireitosDe(efetiva) & kMudar, 0u) << "others may only read and run";
    const Lista comoHerdada{"BA", false, efetiva};
    Lista copia;
    EXPECT_EQ(DireitosDe(Efetiva(copia, false, &comoHerdada)) & kMudar, 0u) << "nor change a copy made there";
}

TEST(AcessoDaInstalacao, PastaLocalEALinha1DoConfig) {
    const struct {
        std::string bytes;
        std::wstring pasta;
    } casos[] = {
        {"C:\\Tessel\\Modulos\\\r\n\\\\srv\\t\\\r\nFALSE\r\n", L"C:\\Tessel\\Modulos\\"},
        {"C:\\Tessel\\M\xF3" "dulos\\\n\\\\srv\\t\\\n", L"C:\\Tessel\\Módulos\\"},  // ANSI 1252, LF only
        {"C:\\Tessel\\Modulos\\", L"C:\\Tessel\\Modulos\\"},
        {"", L""},
    };
    for (const auto& c : casos) EXPECT_EQ(pacote::PastaLocalDoConfig(c.bytes), c.pasta) << c.bytes;
}

}  // namespace
