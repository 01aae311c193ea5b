/*
 * Reads and writes config.txt, whose lines have meaning by position: two folders, two switches,
 * then a key and a caption for each module. The switches are read in two ways, an exact one for
 * the launcher and a lenient one for the configuration side, which can also answer that a text is
 * neither on nor off. The reading functions consume a shared LeitorLinhas from wherever it stands,
 * so their order of calls matters. Writing builds the whole text first and replaces the file in
 * one step.
 */
#include "config/ArquivoConfig.h"

#include <cwchar>
#include <cwctype>

#include "platform/Ansi.h"

namespace config {

namespace {

std::wstring Aparado(const std::wstring& texto) {
    const auto inicio = texto.find_first_not_of(L" \t");
    if (inicio == std::wstring::npos) return {};
    const auto fim = texto.find_last_not_of(L" \t");
    return texto.substr(inicio, fim - inicio + 1);
}

// Nothing is trimmed here, so " true" does not match "true", although blanks around a number are
// accepted.
bool IgualSemCaixa(const std::wstring& a, const wchar_t* b) {
    const std::size_t n = std::wcslen(b);
    if (a.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    }
    return true;
}

// Whether a number as a user types it, blanks around it allowed, is other than zero: an
// optional sign, decimal digits and at most one decimal separator with digits on at least one
// side ("-3", "2,5", ",5", "7,"). Nothing for anything else: no exponent, no hexadecimal,
// no "inf" or "nan".
std::optional<bool> NumeroDiferenteDeZero(const std::wstring& linha, wchar_t separador) {
    const std::wstring texto = Aparado(linha);
    std::size_t i = 0;
    if (i < texto.size() && (texto[i] == L'+' || texto[i] == L'-')) ++i;
    bool algumDigito = false, naoZero = false, viuSeparador = false;
    for (; i < texto.size(); ++i) {
        const wchar_t c = texto[i];
        if (c >= L'0' && c <= L'9') {
            algumDigito = true;
            // With ',' as separator, "0,5" becomes true at the 5, while "-0,0" stays false. A
            // second separator, as in "1,2,3", falls to the last branch and gives nothing.
            naoZero = naoZero || c != L'0';
        } else if (c == separador && !viuSeparador) {
            viuSeparador = true;
        } else {
            return std::nullopt;
        }
    }
    // Catches an empty line, a lone sign and a lone separator, which pass the loop without a
    // digit.
    if (!algumDigito) return std::nullopt;
    return naoZero;
}

}  // namespace

std::wstring CaminhoConfig(plataforma::Processos& processos) {
    return processos.PastaDoExecutavel() + L"config.txt";
}

LeitorLinhas AbrirConfig(plataforma::Arquivos& arquivos, plataforma::Processos& processos) {
    return LeitorLinhas(arquivos.AbrirLeitura(CaminhoConfig(processos)));
}

// Exact on purpose of the comparison: "true", "TRUE " and "1" are all off here, though
// ChaveLigadaNaConfiguracao takes "true" and "1" as on.
bool ChaveLigadaNoLancador(const std::wstring& linha) { return linha == L"TRUE"; }

ChavesDoLancador LerChavesDoLancador(LeitorLinhas& config) {
    // The two folder lines are read and dropped to reach the switches, so the reader must be at
    // the start of the file. Afterwards it stands at the first module line.
    config.LerLinha();
    config.LerLinha();
    ChavesDoLancador chaves;
    chaves.conexaoRemota = ChaveLigadaNoLancador(config.LerLinha());
    chaves.roteadorRest = ChaveLigadaNoLancador(config.LerLinha());
    return chaves;
}

std::vector<std::wstring> LerTodasAsLinhas(LeitorLinhas& config) {
    std::vector<std::wstring> linhas;
    while (!config.Fim()) linhas.push_back(config.LerLinha());
    return linhas;
}

std::optional<bool> ChaveLigadaNaConfiguracao(const std::wstring& linha,
                                              wchar_t separadorDecimal) {
    if (IgualSemCaixa(linha, L"true")) return true;
    if (IgualSemCaixa(linha, L"false")) return false;
    return NumeroDiferenteDeZero(linha, separadorDecimal);
}

std::string SerializarConfig(const Configuracao& configuracao) {
    std::string bytes;
    const auto linha = [&bytes](const std::wstring& texto) {
        bytes += plataforma::ParaAnsi(texto);
        bytes += "\r\n";
    };
    linha(configuracao.pastaLocal);
    linha(configuracao.pastaServidor);
    const auto chave = [](bool ligada) { return std::wstring(ligada ? L"TRUE" : L"FALSE"); };
    // A kept line wins over the bool, so a switch typed as "1" is written back as "1". Code that
    // changes the bool must also clear or replace the line, or the change is not written.
    linha(configuracao.linhaConexaoRemota.value_or(chave(configuracao.conexaoRemota)));
    linha(configuracao.linhaRoteadorRest.value_or(chave(configuracao.roteadorRest)));
    // Kept lines replace entradas entirely, even when the list is present but empty.
    if (configuracao.linhasDasEntradas) {
        for (const std::wstring& texto : *configuracao.linhasDasEntradas) linha(texto);
        return bytes;
    }
    for (const EntradaModulo& entrada : configuracao.entradas) {
        linha(entrada.chave);
        linha(entrada.legenda);
    }
    return bytes;
}

void GravarConfig(plataforma::Arquivos& arquivos, plataforma::Processos& processos,
                  const Configuracao& configuracao) {
    // The text is complete before the write is called, so an error while building it leaves the
    // existing file untouched.
    arquivos.GravarAtomico(CaminhoConfig(processos), SerializarConfig(configuracao));
}

}  // namespace config
