// The sample dossier's documents printed with the shipped templates: every
// reference whole, on the plain PDF and on the Factur-X visible page, and
// the quotes' validity date.
#include "core/Connexion.h"
#include "core/FormatNombre.h"
#include "core/Session.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOPieces.h"
#include "maintenance/CreationExemple.h"
#include "maintenance/JeuExemple.h"
#include "report/output/Pdf.h"
#include "report/output/PdfA.h"
#include "report/preview/Editions.h"
#include "report/preview/Passerelle.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/report/output/OutilsPdf.h"
#include "tests/report/preview/TotauxImprimes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

using namespace zov;
using namespace zov::test;

namespace {

// Creates the sample dossier, renders its invoices and quotes to PDF and compares the text
// extracted from the pages with the database. SetUp installs the hooks of the data layer and
// builds a temporary program folder with the model and the templates, and only then declares that
// folder to the program. Each test creates the dossier, opens it and starts an administrator
// session before rendering. Hooks, folders, connection and session are process-wide, so TearDown
// undoes them.
class ImpressionsExemple : public ::testing::Test {
protected:
    void SetUp() override
    {
        TxPiecesVente::InstallerAppuisTotaux();
        InstallerFiltreParcVO();
        InstallerAppuisPaiements();
        InstallerCrochetsVO();
        TxCreationExemple::Installer();
        // The package's model beside the program too.
        QFile::copy(BaseDeTest::Modele(), FProgramme.path() + QStringLiteral("/Modele.FDB"));
        const QString racine = qEnvironmentVariable("ZOV_RACINE");
        TxJeuExemple::DefinirDossierJeux(racine + QStringLiteral("/exemples"));
        // The shipped templates beside the program, as once installed.
        const QString livres = racine + QStringLiteral("/editions");
        // Searches the subfolders too, since the templates are spread over several levels.
        QDirIterator it(livres, {QStringLiteral("*.modele")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            // Keeps the path relative to the source folder: <racine>/editions/x/y.modele becomes
            // editions/x/y.modele under the temporary program folder.
            const QString copie = FProgramme.path() + QStringLiteral("/editions") + f.mid(livres.size());
            // QFile::copy does not create missing folders and would fail without this.
            QDir().mkpath(QFileInfo(copie).path());
            QFile::copy(f, copie);
        }
        TxConnexion::DefinirDossierProgramme(FProgramme.path());
        // Comes after the change of program folder, and again at the start of TearDown, so that
        // what was remembered for one temporary folder does not serve for another.
        report::OublierInstallations();
    }
    void TearDown() override
    {
        report::OublierInstallations();
        TxConnexion::DefinirDossierProgramme({});
        TxJeuExemple::DefinirDossierJeux(QString());
        // Replaces the builder set by TxCreationExemple::Installer with an empty one.
        TxExemple::InstallerConstructeur({});
        RetirerCrochetsVO();
        RetirerAppuisPaiements();
        // The connection closes here, before the members are destroyed and their temporary folders
        // removed with them.
        Connexion().Fermer();
        Session().Fermer();
    }

    RacineDeTest FRacine;
    QTemporaryDir FProgramme;
};

} // namespace

TEST_F(ImpressionsExemple, ReferencesEntieresEtValiditeDesDevis)
{
    EXIGER_OUTIL("pdftotext");
    const TxDossierExemple d = TxExemple::CreerDossier(QStringLiteral("EXEMPLE"), QString(), QStringLiteral("rivura"), {});
    Connexion().Ouvrir(TxConnexion::ParamsDossier(d.Chemin));
    TxCreationExemple::OuvrirSessionAdministrateur();
    struct Piece {
        qint64 Id;
        QString Type, Numero, Validite;
        QStringList References;
    };
    QVector<Piece> pieces;
    {
        TxRequete q(Connexion(), QStringLiteral("SELECT ID_PIECE, TYPE_PIECE, NUMERO, DATE_VALIDITE FROM PIECES_VENTE "
                                                "WHERE TYPE_PIECE IN ('FACCLI', 'DEVCLI') ORDER BY ID_PIECE"));
        // A piece without a validity date is expected to end up with an empty Validite, because an
        // invalid QDate formats as an empty string; the check on the page relies on that.
        for (q.Ouvrir(); !q.Eof(); q.Suivant())
            pieces.push_back({q.Champ(0).Entier64(), q.Champ(1).Texte(), q.Champ(2).Texte(),
                              q.Champ(3).Date().VersDate().toString(QStringLiteral("dd/MM/yyyy")), {}});
    }
    QSet<QString> toutes;
    for (Piece& p : pieces) {
        // Empty references are left out in the query: searched for on the page, one would match
        // any blank and prove nothing.
        TxRequete q(Connexion(), QStringLiteral("SELECT TRIM(REFERENCE) FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ? "
                                                "AND COALESCE(REFERENCE, '') <> ''"));
        q.Lier(0, p.Id);
        for (q.Ouvrir(); !q.Eof(); q.Suivant())
            p.References << q.Champ(0).Texte();
        toutes.unite(QSet<QString>(p.References.begin(), p.References.end()));
    }
    // Keeps the loops below from passing on an empty or nearly empty sample.
    ASSERT_GE(pieces.size(), 4);
    // The sample's tyre codes are its longest references.
    ASSERT_TRUE(toutes.contains(QStringLiteral("PNEU-20555R16"))) << QStringList(toutes.values()).join(u' ').toStdString();
    int devis = 0;
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.Numero.toStdString());
        const bool estDevis = p.Type == u"DEVCLI";
        devis += estDevis;
        const QString type = estDevis ? QStringLiteral("DEVIS") : QStringLiteral("FACTURE");
        QString images;
        // The rendering also fills images, which both exports need. The two PDFs come from the
        // same rendering, so a difference between them is due to the export.
        const auto rendu = report::RendreDocumentType(type, p.Id, 0, &images);
        QVector<QPair<const char*, QByteArray>> pdfs = {{"PDF", report::PdfEnOctets(rendu.get(), images)}};
        // Only invoices have a Factur-X version; a quote is checked on the plain PDF alone.
        if (!estDevis)
            pdfs.push_back({"page visible du Factur-X", report::PdfAEnOctets(rendu.get(), images, {})});
        for (const auto& [nom, pdf] : pdfs) {
            SCOPED_TRACE(nom);
            const QString t = TexteExtrait(pdf);
            // The blank after the reference is part of the search: PNEU-20555R16 cut to
            // PNEU-20555R1, or broken over two lines, does not match.
            for (const QString& r : p.References)
                EXPECT_TRUE(t.contains(r + u' ')) << r.toStdString() << "\n" << t.toStdString();
            // The other branch covers invoices as well as quotes without a date: the words must
            // then be absent, not printed with an empty date.
            if (estDevis && !p.Validite.isEmpty())
                EXPECT_TRUE(t.contains(QStringLiteral("Valable jusqu'au ") + p.Validite)) << t.toStdString();
            else
                EXPECT_FALSE(t.contains(QStringLiteral("Valable jusqu'au"))) << t.toStdString();
        }
    }
    // Without a quote in the sample the validity date would never have been looked for.
    EXPECT_GE(devis, 1);
}

// Every invoice and quote of the sample adds up on its page, and a discount
// line of the sample discounts the lines above it: the refused quote's 5 %
// on the labour is printed with its amount, within the sub-total.
TEST_F(ImpressionsExemple, LesDocumentsDeLExempleSAdditionnent)
{
    EXIGER_OUTIL("pdftotext");
    const TxDossierExemple d = TxExemple::CreerDossier(QStringLiteral("EXEMPLE"), QString(), QStringLiteral("rivura"), {});
    Connexion().Ouvrir(TxConnexion::ParamsDossier(d.Chemin));
    TxCreationExemple::OuvrirSessionAdministrateur();
    // No stored discount line is left without an amount.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE TYPE_LIGNE = 'REMISE' "
                                                        "AND COALESCE(REMISE, 0) <> 0 AND COALESCE(MONTANT_HT, 0) = 0"),
                                         {}, -1),
              0);
    QVector<std::pair<qint64, QString>> pieces;
    {
        TxRequete q(Connexion(), QStringLiteral("SELECT ID_PIECE, TYPE_PIECE FROM PIECES_VENTE WHERE TYPE_PIECE IN ('FACCLI', "
                                                "'DEVCLI') ORDER BY ID_PIECE"));
        for (q.Ouvrir(); !q.Eof(); q.Suivant())
            pieces.push_back({q.Champ(0).Entier64(), q.Champ(1).Texte()});
    }
    // Set when a discount line is met, so that the test fails if the sample no longer has one.
    bool remiseVue = false;
    for (const auto& [id, genre] : pieces) {
        // The amounts loaded from the database are the reference; those on the page are read back
        // from its text.
        const TxPieceVente p = TxPiecesVente::Charger(id);
        SCOPED_TRACE(p.NumeroAffiche().toStdString());
        // Amounts and labels may be printed with no-break blanks, wide or narrow; they become
        // plain blanks so that the text can be split and compared.
        const QString texte = TexteExtrait(report::PdfDocument(genre == u"DEVCLI" ? QStringLiteral("DEVIS") : QStringLiteral("FACTURE"),
                                                               id, 0))
                                  .replace(QChar(0x00A0), u' ')
                                  .replace(QChar(0x202F), u' ');
        const TxPageTotaux page = LirePageTotaux(texte);
        // Added up in whole cents, so the equality is exact and needs no tolerance.
        int64_t lignes = 0;
        for (const QStringList& c : page.Lignes) {
            int64_t m = 0;
            CentimesImprimes(c.last(), m);
            // A sub-total repeats the lines above it. With lines of 100.00 and 50.00 and a
            // sub-total of 150.00, the sum must be 15000 cents and not 30000; a discount line
            // counts with its minus sign.
            if (!c.first().startsWith(QStringLiteral("Sous-total")))
                lignes += m;
        }
        EXPECT_EQ(lignes, Centimes(p.TotalHtLignes)) << texte.toStdString();
        // A discount, carriage, charges or free amounts at the foot make the page print two totals
        // before tax, one for the lines and one net. Without them a single Total HT stands for
        // both.
        const bool pied = !p.TotalRemisePied.EstNul() || !p.TotalEscompte.EstNul() || !p.PortHt.EstNul() || !p.FraisHt.EstNul()
            || !p.Libres[0].Montant.EstNul() || !p.Libres[1].Montant.EstNul();
        EXPECT_EQ(MontantDuPied(page, pied ? QStringLiteral("Total HT des lignes") : QStringLiteral("Total HT")), lignes);
        // Without such amounts this reads the same printed line as the check above, so the net
        // total must then equal the sum of the lines.
        EXPECT_EQ(MontantDuPied(page, pied ? QStringLiteral("Total HT net") : QStringLiteral("Total HT")), Centimes(p.TotalHtNet));
        EXPECT_EQ(MontantDuPied(page, QStringLiteral("Total TTC")), Centimes(p.TotalTtc));
        for (const TxLigneVente& l : p.Lignes)
            if (l.EstRemise() && l.Remise != 0) {
                remiseVue = true;
                EXPECT_FALSE(l.MontantHt.EstNul());
                // pdftotext may drop the blank before « % ».
                const QString attendu = FormaterAuPlus(l.Remise, 2) + QStringLiteral("%");
                // One row must carry all three: the label, the rate and a negative amount. A rate
                // of 5 is expected as 5%, blanks being removed from the printed column before
                // comparing.
                bool imprimee = false;
                for (const QStringList& c : page.Lignes)
                    imprimee = imprimee
                        || (c.first() == l.Libelle && c.size() == 3 && QString(c[1]).remove(u' ') == attendu
                            && c[2].startsWith(u'-'));
                EXPECT_TRUE(imprimee) << l.Libelle.toStdString() << "\n" << texte.toStdString();
            }
    }
    EXPECT_TRUE(remiseVue);
}
