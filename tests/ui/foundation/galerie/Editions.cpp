#include "tests/ui/foundation/galerie/Editions.h"

#include "report/output/Pdf.h"
#include "report/templates/Impression.h"
#include "tests/report/templates/EssaiImpression.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace zov::test {

namespace {

const QString Facture = QStringLiteral("edition-facture-complete-1.png");

} // namespace

QStringList EditionsAttendues() { return {Facture}; }

QStringList EcrireEditions(const QString& dossier)
{
    using namespace report;
    QStringList ecrits;
    QDir().mkpath(dossier);
    try {
        TxSourceMemoire source;
        RemplirFacture(source, 48);
        const TxContexteEdition c = ContexteEdition(
            source.Source(), nullptr, RacineSourcesGalerie() + QStringLiteral("/tests/report/fixtures/facture-complete.modele"),
            {}, QStringLiteral("FACTURE"));
        QTemporaryDir tmp;
        const QString pdf = tmp.filePath(QStringLiteral("facture.pdf"));
        RendreDocument(c, TxDestination::Pdf(pdf));
        const QString cible = QDir(dossier).filePath(Facture);
        QProcess p;
        p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"),
                                             QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                             QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, cible.chopped(4)});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            std::fprintf(stderr, "pdftoppm : %s\n", p.readAllStandardError().constData());
        else
            ecrits << cible;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Édition de la galerie : %s\n", e.what());
    }
    return ecrits;
}

} // namespace zov::test
