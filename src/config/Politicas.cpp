#include "config/Politicas.h"

#include <algorithm>
#include <array>
#include <optional>

#include "config/ArquivoConfig.h"
#include "config/Catalogo.h"
#include "platform/Texto.h"

namespace config {

namespace {

using plataforma::EscopoDePolitica;
using plataforma::ValorDePolitica;
using enum Ajuste;
using enum FormaDaPolitica;

constexpr std::array kTabela{
    DefinicaoDePolitica{PastaLocal, L"PastaLocal", Texto},
    DefinicaoDePolitica{PastaServidor, L"PastaServidor", Texto},
    DefinicaoDePolitica{ConexaoRemota, L"ConexaoRemota", Numero, 0, 1, 0},
    DefinicaoDePolitica{RoteadorRest, L"RoteadorRest", Numero, 0, 1, 0},
    DefinicaoDePolitica{Modulos, L"Modulos", Lista},
    DefinicaoDePolitica{IniciarSemServidor, L"IniciarSemServidor", Numero, 0, 1, 0},
    DefinicaoDePolitica{EsperaPeloServidor, L"EsperaPeloServidor", Numero, 1, 300, 15},
    DefinicaoDePolitica{DesativarConfiguracao, L"DesativarConfiguracao", Numero, 0, 1, 0},
    DefinicaoDePolitica{EditoresConfiaveis, L"EditoresConfiaveis", Lista, 0, 0, 0, true},
};

struct TextoDaOrigem {
    Origem origem;
    const wchar_t* codigo;
    const wchar_t* descricao;
};
constexpr TextoDaOrigem kOrigens[] = {
    {Origem::Padrao, L"Padrao", L"padrão"},
    {Origem::Arquivo, L"ConfigTxt", L"config.txt"},
    {Origem::PoliticaDoUsuario, L"PoliticaDoUsuario", L"política de grupo do usuário"},
    {Origem::PoliticaDaMaquina, L"PoliticaDaMaquina", L"política de grupo da máquina"},
};

const TextoDaOrigem& TextoDe(Origem origem) { return *std::ranges::find(kOrigens, origem, &TextoDaOrigem::origem); }

std::wstring Aparado(std::wstring_view texto) {
    const auto inicio = texto.find_first_not_of(L" \t");
    if (inicio == std::wstring_view::npos) return {};
    return std::wstring(texto.substr(inicio, texto.find_last_not_of(L" \t") - inicio + 1));
}

// A file name alone: no folder, drive or stream, nothing a file name cannot hold.
bool NomeDeArquivoSimples(const std::wstring& nome) {
    if (nome.empty() || nome == L"." || nome == L"..") return false;
    return std::ranges::none_of(nome, [](wchar_t c) {
        return c < L' ' || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos;
    });
}

std::wstring NomeDoTipo(ValorDePolitica::Tipo tipo) {
    switch (tipo) {
        case ValorDePolitica::Tipo::Texto: return L"REG_SZ";
        case ValorDePolitica::Tipo::TextoExpansivel: return L"REG_EXPAND_SZ";
        case ValorDePolitica::Tipo::Numero: return L"REG_DWORD";
        case ValorDePolitica::Tipo::Lista: return L"REG_MULTI_SZ";
        case ValorDePolitica::Tipo::Outro: break;
    }
    return L"outro";
}

std::wstring TiposAceitos(FormaDaPolitica forma) {
    switch (forma) {
        case Texto: return L"REG_SZ ou REG_EXPAND_SZ";
        case Numero: return L"REG_DWORD";
        case Lista: return L"REG_MULTI_SZ";
    }
    return {};
}

// Why a value cannot stand for its setting; empty when it can.
std::wstring Recusa(const DefinicaoDePolitica& def, const ValorDePolitica& valor) {
    using Tipo = ValorDePolitica::Tipo;
    const bool tipoCerto = def.forma == Texto    ? valor.tipo == Tipo::Texto || valor.tipo == Tipo::TextoExpansivel
                           : def.forma == Numero ? valor.tipo == Tipo::Numero
                                                 : valor.tipo == Tipo::Lista;
    if (!tipoCerto)
        return L"tipo " + NomeDoTipo(valor.tipo) + L"; o esperado é " + TiposAceitos(def.forma) + L".";
    if (def.forma == Numero && (valor.numero < def.minimo || valor.numero > def.maximo))
        return L"valor " + plataforma::Decimal(valor.numero) + L" fora do intervalo de " +
               plataforma::Decimal(def.minimo) + L" a " + plataforma::Decimal(def.maximo) + L".";
    return {};
}

Origem OrigemDe(EscopoDePolitica escopo) {
    return escopo == EscopoDePolitica::Maquina ? Origem::PoliticaDaMaquina : Origem::PoliticaDoUsuario;
}

// The first value of the setting that can stand, the machine's before the user's; the ones
// passed over go to the ignored list. usar takes a value of the right type and range and may
// still refuse it (a module list with no module), saying why.
template <typename Usar>
void Aplicar(plataforma::PoliticasDoRegistro& politicas, const DefinicaoDePolitica& def,
             std::vector<PoliticaIgnorada>& ignoradas, Usar&& usar) {
    for (const EscopoDePolitica escopo : {EscopoDePolitica::Maquina, EscopoDePolitica::Usuario}) {
        if (def.soDaMaquina && escopo == EscopoDePolitica::Usuario) return;
        const std::optional<ValorDePolitica> valor =
            politicas.LerPolitica(escopo, kChaveDePolitica, std::wstring(def.nome));
        if (!valor) continue;
        std::wstring motivo = Recusa(def, *valor);
        if (motivo.empty()) motivo = usar(*valor, OrigemDe(escopo), escopo);
        if (motivo.empty()) return;
        ignoradas.push_back({std::wstring(def.nome), escopo, std::move(motivo)});
    }
}

}  // namespace

std::span<const DefinicaoDePolitica> TabelaDePoliticas() { return kTabela; }

const DefinicaoDePolitica& DefinicaoDe(Ajuste ajuste) {
    return *std::ranges::find(kTabela, ajuste, &DefinicaoDePolitica::ajuste);
}

std::wstring_view CodigoDaOrigem(Origem origem) { return TextoDe(origem).codigo; }
std::wstring_view DescricaoDaOrigem(Origem origem) { return TextoDe(origem).descricao; }

std::wstring_view NomeDoEscopo(EscopoDePolitica escopo) {
    return escopo == EscopoDePolitica::Maquina ? L"máquina" : L"usuário";
}

ModulosDaPolitica LerModulosDaPolitica(const std::vector<std::wstring>& lista) {
    ModulosDaPolitica lidos;
    int slots = 0;
    for (const std::wstring& entrada : lista) {
        if (entrada.empty()) continue;
        if (slots++ == kSlotsDoLancador) {
            lidos.recusas.push_back(L"mais de " + plataforma::Decimal(kSlotsDoLancador) +
                                    L" entradas; a partir de «" + entrada + L"» nenhuma foi lida.");
            break;
        }
        const std::size_t igual = entrada.find(L'=');
        const std::wstring chave = Aparado(std::wstring_view(entrada).substr(0, igual));
        const std::wstring legenda =
            igual == std::wstring::npos ? std::wstring() : Aparado(std::wstring_view(entrada).substr(igual + 1));
        if (!NomeDeArquivoSimples(chave)) {
            lidos.recusas.push_back(L"a entrada «" + entrada + L"» não é um nome de arquivo.");
            continue;
        }
        // The launcher's chain: the last row that takes the key decides, as for config.txt.
        const ModuloDoCatalogo* modulo = nullptr;
        for (const ModuloDoCatalogo* linha : CadeiaDoLancador())
            if (linha->Reconhece(chave)) modulo = linha;
        if (modulo == nullptr) {
            lidos.recusas.push_back(L"a entrada «" + entrada + L"» não é um módulo conhecido.");
            continue;
        }
        lidos.modulos.push_back({modulo->ProgramaPara(chave), modulo->LegendaPara(legenda)});
        lidos.selecoes.push_back({modulo, legenda});
    }
    return lidos;
}

AjustesEfetivos LerPoliticas(plataforma::PoliticasDoRegistro& politicas) {
    AjustesEfetivos a;
    a.esperaPeloServidor.valor = DefinicaoDe(EsperaPeloServidor).padrao;
    const auto texto = [&](Ajuste ajuste, Definido<std::wstring>& destino) {
        Aplicar(politicas, DefinicaoDe(ajuste), a.ignoradas, [&](const ValorDePolitica& v, Origem o, EscopoDePolitica) {
            destino = {v.texto, o};
            return std::wstring();
        });
    };
    const auto chave = [&](Ajuste ajuste, Definido<bool>& destino) {
        Aplicar(politicas, DefinicaoDe(ajuste), a.ignoradas, [&](const ValorDePolitica& v, Origem o, EscopoDePolitica) {
            destino = {v.numero != 0, o};
            return std::wstring();
        });
    };
    texto(PastaLocal, a.pastaLocal);
    texto(PastaServidor, a.pastaServidor);
    chave(ConexaoRemota, a.conexaoRemota);
    chave(RoteadorRest, a.roteadorRest);
    chave(IniciarSemServidor, a.iniciarSemServidor);
    chave(DesativarConfiguracao, a.desativarConfiguracao);
    Aplicar(politicas, DefinicaoDe(EsperaPeloServidor), a.ignoradas,
            [&](const ValorDePolitica& v, Origem o, EscopoDePolitica) {
                a.esperaPeloServidor = {v.numero, o};
                return std::wstring();
            });
    Aplicar(politicas, DefinicaoDe(Modulos), a.ignoradas, [&](const ValorDePolitica& v, Origem o, EscopoDePolitica e) {
        ModulosDaPolitica lidos = LerModulosDaPolitica(v.lista);
        // Entries passed over are reported; the list stands when it names a module at all.
        for (std::wstring& recusa : lidos.recusas) a.ignoradas.push_back({L"Modulos", e, std::move(recusa)});
        if (lidos.modulos.empty()) return std::wstring(L"a lista não nomeia nenhum módulo conhecido.");
        a.modulos = {std::move(lidos.modulos), o};
        a.selecoesDaPolitica = std::move(lidos.selecoes);
        return std::wstring();
    });
    return a;
}

AjustesEfetivos LerAjustes(plataforma::PoliticasDoRegistro& politicas, plataforma::Arquivos& arquivos,
                           plataforma::Processos& processos) {
    AjustesEfetivos a = LerPoliticas(politicas);
    CompletarComConfig(arquivos, processos, a);
    return a;
}

void CompletarComConfig(plataforma::Arquivos& arquivos, plataforma::Processos& processos, AjustesEfetivos& a) {
    const bool essenciais = DaPolitica(a.pastaLocal.origem) && DaPolitica(a.pastaServidor.origem) &&
                            DaPolitica(a.modulos.origem);
    if (essenciais && DaPolitica(a.conexaoRemota.origem) && DaPolitica(a.roteadorRest.origem)) return;
    if (!arquivos.ArquivoExiste(CaminhoConfig(processos))) {
        a.arquivoAusente = !essenciais;
        return;
    }
    LeitorLinhas arquivo = AbrirConfig(arquivos, processos);
    const auto tomar = [](auto& destino, auto valor) {
        if (!DaPolitica(destino.origem)) destino = {std::move(valor), Origem::Arquivo};
    };
    tomar(a.pastaLocal, arquivo.LerLinha());
    tomar(a.pastaServidor, arquivo.LerLinha());
    tomar(a.conexaoRemota, ChaveLigadaNoLancador(arquivo.LerLinha()));
    tomar(a.roteadorRest, ChaveLigadaNoLancador(arquivo.LerLinha()));
    if (!DaPolitica(a.modulos.origem)) tomar(a.modulos, LerEntradasDoLancador(arquivo));
}

}  // namespace config
