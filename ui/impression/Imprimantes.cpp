#include "ui/impression/Imprimantes.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "report/language/Valeur.h"
#include "report/output/Pdf.h"
#include "report/preview/Editions.h"
#include "report/preview/Passerelle.h"
#include "report/preview/Peintre.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinterInfo>

#include <algorithm>

namespace zov {

using report::ExReport;

namespace {

TxImprimantes& Port()
{
    static TxImprimantes port = ImprimantesDuPoste();
    return port;
}

QString& DuProgramme()
{
    static QString nom;
    return nom;
}

bool Connue(const QStringList& noms, const QString& nom)
{
    return std::any_of(noms.begin(), noms.end(), [&](const QString& n) { return n == nom; });
}

} // namespace

TxImprimantes ImprimantesDuPoste()
{
    TxImprimantes p;
    p.Noms = [] { return QPrinterInfo::availablePrinterNames(); };
    p.ParDefaut = [] { return QPrinterInfo::defaultPrinterName(); };
    p.Preparer = [](const QString& nom) {
        return std::make_unique<QPrinter>(QPrinterInfo::printerInfo(nom), QPrinter::HighResolution);
    };
    p.FaitLesCopies = [](QPrinter& imprimante) { return imprimante.supportsMultipleCopies(); };
    return p;
}

void DefinirImprimantes(TxImprimantes imprimantes)
{
    Port() = imprimantes.Noms ? std::move(imprimantes) : ImprimantesDuPoste();
}

const TxImprimantes& Imprimantes() { return Port(); }

void DefinirImprimanteDuProgramme(const QString& nom) { DuProgramme() = Rogner(nom); }

QString ImprimanteDuProgramme() { return DuProgramme(); }

void AppliquerImprimanteEnregistree()
{
    const QString nom = Rogner(TxConnexion::LireReglage(QStringLiteral("Editions"), QStringLiteral("Imprimante")));
    if (nom.isEmpty()) {
        DefinirImprimanteDuProgramme({});
        return;
    }
    const QStringList noms = Imprimantes().Noms();
    DefinirImprimanteDuProgramme(Connue(noms, nom) ? nom : QString());
}

void ImprimerDocumentRendu(report::TxDocumentRendu& document, const report::TxDestination& destination,
                           const QString& dossierImages)
{
    const int32_t n = document.NbPages();
    if (n <= 0)
        throw ExReport(Traduire(QStringLiteral("Impression : aucune page à imprimer")));
    if (document.Interrompu)
        throw ExReport(Traduire(QStringLiteral(
            "Le document s'est arrêté sur une erreur : il ne s'imprime pas (il lui manque le bas de page, les fins de "
            "paire et leurs totaux). Corrigez le script, puis rechargez.")));
    const TxImprimantes& port = Imprimantes();
    const QStringList noms = port.Noms();
    if (noms.isEmpty())
        throw ExReport(Traduire(QStringLiteral("Aucune imprimante n'est installée sur ce poste")));
    QString nom = Rogner(destination.Imprimante);
    if (nom.isEmpty() && Connue(noms, ImprimanteDuProgramme()))
        nom = ImprimanteDuProgramme();
    if (nom.isEmpty()) {
        nom = Rogner(port.ParDefaut());
        if (nom.isEmpty())
            throw ExReport(Traduire(QStringLiteral("Aucune imprimante par défaut sur ce poste")));
    }
    if (!Connue(noms, nom))
        throw ExReport(Format(Traduire(QStringLiteral("Imprimante introuvable : %s")), {nom}));

    const int32_t premiere = std::clamp(destination.PremierePage, 1, n);
    int32_t derniere = destination.DernierePage <= 0 || destination.DernierePage > n ? n : destination.DernierePage;
    derniere = std::max(derniere, premiere);
    const int32_t copies = std::clamp(destination.Exemplaires, 1, 999);
    const QString titre = Rogner(destination.Titre).isEmpty() ? QStringLiteral("Zov Report") : Rogner(destination.Titre);

    std::unique_ptr<QPrinter> imprimante = port.Preparer(nom);
    if (!imprimante)
        throw ExReport(Format(Traduire(QStringLiteral("Imprimante introuvable : %s")), {nom}));
    imprimante->setDocName(titre);
    imprimante->setFullPage(true);
    const double l = document.LargeurPage, h = document.HauteurPage;
    const bool paysage = l > h;
    const QPageSize format(QSizeF(std::min(l, h), std::max(l, h)), QPageSize::Millimeter, {}, QPageSize::ExactMatch);
    imprimante->setPageLayout(QPageLayout(format, paysage ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    imprimante->setPageMargins(QMarginsF(), QPageLayout::Millimeter);
    const bool faitCopies = port.FaitLesCopies && port.FaitLesCopies(*imprimante);
    imprimante->setCopyCount(faitCopies ? copies : 1);
    const int32_t tours = faitCopies ? 1 : copies;

    QPainter peintre;
    if (!peintre.begin(imprimante.get()))
        throw ExReport(Format(Traduire(QStringLiteral("L'imprimante %s refuse le travail : rien n'est imprimé.")), {nom}));
    const double echelle = imprimante->resolution() / 25.4;
    report::TxOptionsPeintre options;
    options.Document = &document;
    try {
        bool premier = true;
        for (int32_t tour = 0; tour < tours; ++tour)
            for (int32_t i = premiere; i <= derniere; ++i) {
                if (!premier && !imprimante->newPage())
                    throw ExReport(
                        Format(Traduire(QStringLiteral("L'imprimante %s refuse le travail : rien n'est imprimé.")), {nom}));
                premier = false;
                report::PeindrePage(&peintre, document.Pages[size_t(i - 1)].get(), echelle, QPointF(0, 0),
                                    dossierImages, options);
            }
    } catch (...) {
        imprimante->abort();
        peintre.end();
        throw;
    }
    peintre.end();
}

QByteArray ImprimerDocument(const QString& typeEdition, qint64 id, int32_t numero)
{
    QString images;
    auto document = report::RendreDocumentType(typeEdition, id, numero, &images);
    report::TxDestination d = report::TxDestination::VersImprimante({}, 1);
    d.Titre = report::LibelleTypeEdition(typeEdition);
    ImprimerDocumentRendu(*document, d, images);
    return report::PdfEnOctets(document.get(), images);
}

} // namespace zov
