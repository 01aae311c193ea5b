#include "estado/FormatosDoEstado.h"
#include "platform/Texto.h"

#include <iterator>
#include <vector>

namespace estado {

namespace {

constexpr wchar_t kFimDeLinha[] = L"\r\n";

std::wstring Tamanho(const Copia& copia) {
    return copia.dados ? plataforma::Decimal(copia.dados->tamanho) : L"";
}

std::wstring Data(const Copia& copia) { return copia.dados ? plataforma::DataIso(copia.dados->escrita) : L""; }

// What went wrong with a module beyond its verdict.
const std::wstring& Detalhe(const Modulo& modulo) {
    return modulo.detalhe.empty() ? modulo.local.erro : modulo.detalhe;
}

std::wstring Juntar(const std::vector<std::wstring>& nomes) {
    std::wstring texto;
    for (const std::wstring& nome : nomes) texto += (texto.empty() ? L"" : L"; ") + nome;
    return texto;
}

std::wstring DescreverCopia(const Copia& copia) {
    if (!copia.existe) return L"nenhuma";
    if (!copia.dados) return L"ilegível (" + copia.erro + L")";
    std::wstring texto = plataforma::DataIso(copia.dados->escrita) + L", " + Tamanho(copia) + L" bytes";
    if (!copia.versao.empty()) texto += L", versão " + copia.versao;
    return texto;
}

// One setting of the report: its name (the policy value's), its value as people read it, and
// where it came from.
struct AjusteMostrado {
    const wchar_t* nome;
    std::wstring valor;
    config::Origem origem;
};

std::vector<AjusteMostrado> AjustesMostrados(const config::AjustesEfetivos& a) {
    const auto simNao = [](const config::Definido<bool>& d) { return std::wstring(d.valor ? L"sim" : L"não"); };
    std::wstring modulos;
    for (const config::BotaoModulo& m : a.modulos.valor)
        modulos += (modulos.empty() ? L"" : L"; ") + m.programa + L" (" + m.legenda + L")";
    return {
        {L"PastaLocal", a.pastaLocal.valor, a.pastaLocal.origem},
        {L"PastaServidor", a.pastaServidor.valor, a.pastaServidor.origem},
        {L"ConexaoRemota", simNao(a.conexaoRemota), a.conexaoRemota.origem},
        {L"RoteadorRest", simNao(a.roteadorRest), a.roteadorRest.origem},
        {L"Modulos", modulos, a.modulos.origem},
        {L"IniciarSemServidor", simNao(a.iniciarSemServidor), a.iniciarSemServidor.origem},
        {L"EsperaPeloServidor", plataforma::Decimal(a.esperaPeloServidor.valor) + L" s", a.esperaPeloServidor.origem},
        {L"DesativarConfiguracao", simNao(a.desativarConfiguracao), a.desativarConfiguracao.origem},
    };
}

}  // namespace

std::wstring CampoCsv(std::wstring_view valor) {
    // A spreadsheet runs a cell that starts so as a formula, and a signer's subject is whatever
    // a self-made certificate says: a leading apostrophe, in quotes, keeps such a field text.
    const bool formula =
        !valor.empty() && std::wstring_view(L"=+-@\t\r").find(valor[0]) != std::wstring_view::npos;
    if (!formula && valor.find_first_of(L",\"\r\n") == std::wstring_view::npos) return std::wstring(valor);
    std::wstring campo = formula ? L"\"'" : L"\"";
    for (const wchar_t c : valor) {
        if (c == L'"') campo += L'"';
        campo += c;
    }
    return campo + L"\"";
}

std::wstring TextoDoEstado(const EstadoDaMaquina& estado) {
    std::wstring texto = L"Tessel - estado desta estação\r\n";
    const auto linha = [&texto](const std::wstring& conteudo) { texto += conteudo + kFimDeLinha; };
    linha(L"Zarpar.exe: versão " + estado.versaoDoZarpar + L", em " + estado.pastaDoZarpar);
    linha(L"Configuração: " + estado.caminhoConfig);
    if (!estado.instalacaoInsegura.empty()) linha(estado.instalacaoInsegura);
    if (!estado.problema.empty()) {
        linha(L"Problema: " + estado.problema);
        return texto;
    }
    linha(L"Pasta local: " + estado.pastaLocal);
    linha(L"Pasta do servidor: " + estado.pastaServidor);
    if (estado.sessaoDeRede) linha(L"Sessão: de rede (uma sessão remota não tem credenciais para o servidor)");
    linha(L"Configurações (e de onde vêm):");
    for (const AjusteMostrado& ajuste : AjustesMostrados(estado.ajustes))
        linha(std::wstring(L"  ") + ajuste.nome + L": " + ajuste.valor + L" [" +
              std::wstring(config::DescricaoDaOrigem(ajuste.origem)) + L"]");
    for (const config::PoliticaIgnorada& ignorada : estado.ajustes.ignoradas)
        linha(L"  Política ignorada: " + ignorada.nome + L" (" + std::wstring(config::NomeDoEscopo(ignorada.escopo)) +
              L"): " + ignorada.motivo);

    std::size_t emDia = 0;
    for (const Modulo& modulo : estado.modulos) {
        if (modulo.veredito == Veredito::EmDia) ++emDia;
        linha(L"");
        linha(modulo.programa + L": " + std::wstring(DescricaoDoVeredito(modulo.veredito)));
        if (modulo.veredito != Veredito::PastaRecusada) {
            linha(L"  Cópia local: " + DescreverCopia(modulo.local));
            if (!modulo.local.sha256.empty()) linha(L"    SHA-256 " + modulo.local.sha256);
            if (!modulo.local.assinatura.empty()) {
                std::wstring assinatura = L"  Assinatura: " + modulo.local.assinatura;
                if (!modulo.local.assinante.empty())
                    assinatura += L"; assinante " + modulo.local.assinante + L", certificado SHA-256 " +
                                  modulo.local.impressaoDoAssinante;
                linha(assinatura);
            }
        }
        linha(L"  Cópia do servidor: " + DescreverCopia(modulo.servidor));
        if (!modulo.afastadasEmUso.empty())
            linha(L"  Cópias postas de lado ainda em uso: " + Juntar(modulo.afastadasEmUso));
        if (!Detalhe(modulo).empty()) linha(L"  Motivo: " + Detalhe(modulo));
    }
    linha(L"");
    linha(L"Módulos em dia: " + plataforma::Decimal(emDia) + L" de " + plataforma::Decimal(estado.modulos.size()) +
          L".");
    return texto;
}

std::wstring CsvDoEstado(const EstadoDaMaquina& estado) {
    std::wstring csv =
        L"Modulo,Situacao,Descricao,LocalData,LocalTamanho,LocalVersao,LocalSha256,ServidorData,"
        L"ServidorTamanho,ServidorVersao,AfastadasEmUso,Detalhe,PastaLocal,PastaServidor,VersaoZarpar";
    // Where each setting came from, one column per setting, after the older columns.
    const std::vector<AjusteMostrado> ajustes = AjustesMostrados(estado.ajustes);
    std::wstring origens;
    for (const AjusteMostrado& ajuste : ajustes) {
        csv += std::wstring(L",Origem") + ajuste.nome;
        origens += L"," + std::wstring(config::CodigoDaOrigem(ajuste.origem));
    }
    csv += std::wstring(L",LocalAssinatura,LocalAssinante,LocalImpressaoAssinante,InstalacaoInsegura") + kFimDeLinha;
    for (const Modulo& modulo : estado.modulos) {
        const std::wstring campos[] = {
            modulo.programa,
            std::wstring(CodigoDoVeredito(modulo.veredito)),
            std::wstring(DescricaoDoVeredito(modulo.veredito)),
            Data(modulo.local),
            Tamanho(modulo.local),
            modulo.local.versao,
            modulo.local.sha256,
            Data(modulo.servidor),
            Tamanho(modulo.servidor),
            modulo.servidor.versao,
            Juntar(modulo.afastadasEmUso),
            Detalhe(modulo),
            estado.pastaLocal,
            estado.pastaServidor,
            estado.versaoDoZarpar,
        };
        for (std::size_t i = 0; i < std::size(campos); ++i) csv += (i ? L"," : L"") + CampoCsv(campos[i]);
        csv += origens;
        for (const std::wstring& campo : {modulo.local.assinatura, modulo.local.assinante,
                                          modulo.local.impressaoDoAssinante, estado.instalacaoInsegura})
            csv += L"," + CampoCsv(campo);
        csv += kFimDeLinha;
    }
    return csv;
}

}  // namespace estado
