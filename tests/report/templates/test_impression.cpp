// The run facade over the real parser, interpreter, layout and PDF writer.
#include "report/language/Fonctions.h"
#include "report/output/Pdf.h"
#include "tests/report/output/OutilsPdf.h"
#include "tests/report/templates/EssaiImpression.h"
#include "tests/report/templates/EssaiPage.h"
#include "tests/support/Outils.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov::report;
using zov::test::S;
using zov::test::ModeleEssai;
using zov::test::Refus;
using zov::test::ScriptPages;

namespace {

// The context holds only the address of the list, so the caller's journal must outlive each
// rendering made with it.
TxContexteEdition Contexte(TxSourceMemoire& source, QStringList* journal)
{
    TxContexteEdition c = ContexteEdition(source.Source(), nullptr, {}, {}, {});
    c.Journal = journal;
    return c;
}

} // namespace

// Renders one invoice end to end, then checks the file from three sides: qpdf for the structure,
// pdfinfo for the page count and size, and the extracted text for the formatted values. The same
// document in memory is exported a second time at the end, without running the script again.
TEST(Impression, FactureCompleteEnPdf)
{
    TxSourceMemoire source;
    zov::test::RemplirFacture(source, 48);
    QStringList journal;
    TxContexteEdition c = Contexte(source, &journal);
    c.FichierModele = zov::test::FixtureFactureComplete();
    // Removed with its contents when the test ends, so the PDF has to be read back before that.
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("facture.pdf"));

    const auto doc = RendreDocument(c, TxDestination::Pdf(chemin));
    ASSERT_EQ(doc->NbPages(), 2);
    EXPECT_EQ(S(journal.last()), S(QStringLiteral("Facture : 2 pages, PDF écrit dans ") + chemin));
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_EQ(zov::test::VerifierQpdf(pdf), 0);

    EXIGER_OUTIL("pdftotext");
    const QString info = zov::test::Poppler(QStringLiteral("pdfinfo"), {}, pdf);
    // The line end in the pattern matters: without it a count of 20 or 21 pages would match as
    // well.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << S(info);
    // A4 in points: 210 mm / 25.4 * 72 = 595.276 and 297 mm / 25.4 * 72 = 841.89.
    EXPECT_TRUE(info.contains(QStringLiteral("595.276 x 841.89"))) << S(info);
    const QString texte = zov::test::TexteExtrait(pdf);
    // The total is worked out again here rather than read from the document: 1234.5 for the first
    // row, then 2 * (10 + i) for rows 2 to 48, which add up to 3290, hence 4524.5. It must follow
    // the rows that RemplirFacture makes; change one and the other has to change too.
    double total = 0;
    for (int i = 1; i <= 48; ++i)
        total += i == 1 ? 1234.5 : 2 * (10 + i);
    // Both sides go through simplified(), so line breaks, runs of spaces and non-breaking spaces
    // all compare as one plain space. Without it, an amount in words that wraps in the page would
    // not be found.
    for (const QString& attendu : {QStringLiteral("F2024-0042"), QStringLiteral("Martin Dupont"), QStringLiteral("03/12/2024"),
                                   QStringLiteral("1 234,50"), FormaterValeur(TxValeur::DeNombre(total), "#,##0.00"),
                                   MontantEnLettres(total), QStringLiteral("Page 1 / 2"), QStringLiteral("Page 2 / 2")})
        EXPECT_TRUE(texte.simplified().contains(attendu.simplified())) << S(attendu) << "\n" << S(texte);
    // The page total is known only once the layout is done; its name left in the text would mean
    // that it was not replaced by the number.
    EXPECT_FALSE(texte.contains(QStringLiteral("NbPages")));

    TxOptionsPdfA options;
    options.Titre = QStringLiteral("Facture F2024-0042");
    TxFichierJointPdf joint;
    joint.Nom = QStringLiteral("factur-x.xml");
    // A bare root element is enough, since qpdf looks at the structure of the PDF that carries the
    // attachment and not at the invoice inside it.
    joint.Octets = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><rsm:CrossIndustryInvoice "
                                     "xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\"/>");
    joint.Relation = QStringLiteral("Data");
    joint.TypeMime = QStringLiteral("text/xml");
    options.Joints << joint;
    EXPECT_EQ(zov::test::VerifierQpdf(PdfAEnOctets(doc.get(), {}, options)), 0);
}

// A destination that cannot work must be refused before the first script line runs. The script
// starts with a call to Compter, so a count still at 0 proves that nothing ran, and the empty
// journal that nothing was reported as an edition.
TEST(Impression, DestinationRefuseeAvantLeScript)
{
    // A file name made of spaces counts as missing. The other two cases fail because this run has
    // neither direct printing nor an e-mail callback to hand the document to.
    struct {
        TxDestination Destination;
        const char* Message;
    } const cas[] = {
        {TxDestination::Pdf(QStringLiteral("   ")), "Sortie PDF : le nom du fichier manque"},
        {TxDestination::VersImprimante(QString(), 1),
         "L'impression directe n'est pas disponible : l'application n'inclut pas Zov.Report.VCL.Impression"},
        {TxDestination::ParCourriel(),
         "Envoi par e-mail : l'application ne fournit pas de rappel courriel (TxContexteEdition.RappelCourriel)"},
    };
    for (const auto& k : cas) {
        TxSourceMemoire source;
        QStringList journal;
        auto modele = ModeleEssai(QStringLiteral("Compter()\nImprimer B"));
        TxImpression impression(modele.get(), source.Source(), nullptr, &journal);
        int appels = 0;
        impression.EnregistrerFonction(QStringLiteral("Compter"), [&](const TxValeurs&) {
            ++appels;
            return TxValeur::DeNombre(0);
        });
        EXPECT_EQ(S(Refus<ExReport>([&] { impression.Imprimer(k.Destination); })), k.Message);
        EXPECT_EQ(appels, 0) << k.Message;
        EXPECT_TRUE(journal.isEmpty()) << k.Message;

        // A refusal leaves the object usable: the same run succeeds with another destination, and
        // exactly one call shows that the script started from its beginning, once.
        const auto apercu = impression.Imprimer(rdApercu);
        EXPECT_EQ(appels, 1);
        EXPECT_EQ(apercu->NbPages(), 1);
    }
}

// A script that places no block gives a valid document of 0 pages, not an error. The printer is
// then left alone, and the journal says so in words that depend on the destination.
TEST(Impression, SansPageRienNestLivre)
{
    // Must exist before the run: without a printing service the destination would be refused
    // outright, as in DestinationRefuseeAvantLeScript, and the case of the empty document would
    // not be reached.
    zov::test::TxImprimanteEssai imprimante;
    TxSourceMemoire source;
    QStringList journal;
    auto modele = ModeleEssai(QStringLiteral("x = 1"));
    TxImpression impression(modele.get(), source.Source(), nullptr, &journal);
    const auto doc = impression.Imprimer(TxDestination::VersImprimante(QStringLiteral("Laser"), 2));
    EXPECT_EQ(imprimante.Appels, 0);
    EXPECT_EQ(doc->NbPages(), 0);
    const auto apercu = impression.Imprimer(rdApercu);
    EXPECT_EQ(journal, QStringList({QStringLiteral("Essai : aucune page, rien n'est imprimé"),
                                    QStringLiteral("Essai : 0 page pour l'aperçu")}));
}

TEST(Impression, FonctionsEtVariablesEnregistrees)
{
    TxSourceMemoire source;
    auto modele = ModeleEssai(QStringLiteral("x = Prix()"));
    TxImpression impression(modele.get(), source.Source(), nullptr, nullptr);
    impression.EnregistrerFonction(QStringLiteral("Prix"), [](const TxValeurs&) { return TxValeur::DeNombre(1); });
    // Names are compared without case and the last registration wins, spelling included: the list
    // keeps one entry, now called "prix".
    impression.EnregistrerFonction(QStringLiteral("prix"), [](const TxValeurs&) { return TxValeur::DeNombre(2); });
    ASSERT_EQ(impression.Fonctions().size(), 1);
    EXPECT_EQ(impression.Fonctions()[0].Nom, QStringLiteral("prix"));

    impression.EnregistrerFonction(QStringLiteral("total"), [](const TxValeurs&) { return TxValeur::DeNombre(3); });
    // Fills in only what is lacking. "_Total" is matched with "total" despite the underscore and
    // the capital, the blank name is dropped, and only "Remise" is added, at the end of the list.
    impression.AvecFonctionsAZero({QStringLiteral("_Total"), QStringLiteral("   "), QStringLiteral("Remise")});
    QStringList noms;
    for (const auto& f : impression.Fonctions())
        noms << f.Nom;
    EXPECT_EQ(noms, QStringList({"prix", "total", "Remise"}));

    // A value seen from inside the run: the second Prix.
    double vu = 0;
    // Variables can be read only while the script runs, so the value is taken from inside the Voir
    // callback; after the run the same call gives an empty value. Returning true lets the script
    // go on.
    impression.RappelVoir = [&](const QString&) {
        vu = impression.Variable(QStringLiteral("x")).EnNombre();
        return true;
    };
    // Expected value: the second Prix gives 2 and Remise, registered as a zero function, gives 0,
    // so x = 2.
    modele->Script = QStringLiteral("x = Prix() + Remise()\nVoir x");
    // The parsed script is kept in the template. It has to be dropped whenever the text changes,
    // or the run could go on with the former script.
    modele->ScriptAnalyse.reset();
    impression.Imprimer(rdApercu);
    EXPECT_EQ(vu, 2);
    EXPECT_TRUE(impression.Variable(QStringLiteral("x")).EstVide()) << "between runs";

    // Registered during the run, callable from the rest of it.
    impression.RappelVoir = [&](const QString& texte) {
        if (texte == QLatin1String("avant"))
            impression.EnregistrerFonction(QStringLiteral("Tard"), [](const TxValeurs&) { return TxValeur::DeNombre(7); });
        else
            vu = impression.Variable(QStringLiteral("y")).EnNombre();
        return true;
    };
    // Tard does not exist when this run starts. The first Voir registers it, the next line calls
    // it, and the second Voir reads y = 7, so functions cannot be fixed once and for all at the
    // start.
    modele->Script = QStringLiteral("Voir \"avant\"\ny = Tard()\nVoir \"après\"");
    modele->ScriptAnalyse.reset();
    impression.Imprimer(rdApercu);
    EXPECT_EQ(vu, 7);

    // The name is checked even when the function is null: the message is about the name.
    EXPECT_EQ(S(Refus<ExReport>([&] { impression.EnregistrerFonction(QStringLiteral(" "), nullptr); })),
              "Une fonction enregistrée doit avoir un nom");
    EXPECT_EQ(S(Refus<ExReport>([&] { impression.DefinirVariable(QString(), QStringLiteral("a")); })),
              "Une variable d'édition doit avoir un nom");
}

TEST(Impression, ErreurGardeLeDocumentPartiel)
{
    TxSourceMemoire source;
    QStringList journal;
    QString script = QStringLiteral("Imprimer B\n");
    for (int i = 2; i <= 11; ++i)
        script += QStringLiteral("x%1 = %1\n").arg(i);
    script += QStringLiteral("y = 1 / 0\nImprimer B");
    auto modele = ModeleEssai(script);
    TxImpression impression(modele.get(), source.Source(), nullptr, &journal);
    // Set only to show at the end that an interrupted document does not receive it.
    impression.MentionImposee = QStringLiteral("SPECIMEN");
    QString message;
    try {
        impression.Imprimer(rdApercu);
        ADD_FAILURE() << "no error";
    } catch (const ExReport& e) {
        EXPECT_EQ(e.Ligne(), 12);
        message = e.Message();
    }
    ASSERT_TRUE(message.startsWith(QStringLiteral("Ligne 12 : "))) << S(message);
    EXPECT_EQ(journal.last(), QStringLiteral("Erreur : ") + message);
    // Hands the document over to the caller: a second call finds nothing left.
    const auto partiel = impression.PrendreDocumentInterrompu();
    ASSERT_TRUE(partiel);
    EXPECT_FALSE(impression.PrendreDocumentInterrompu());
    EXPECT_TRUE(partiel->Interrompu);
    EXPECT_EQ(partiel->MessageInterruption, message);
    EXPECT_EQ(partiel->LigneInterruption, 12);
    // The event has a field of its own for the line number, so its text is the message without the
    // "Ligne 12 : " prefix, while MessageInterruption keeps the whole.
    const TxEvenement dernier = partiel->Journal().Evenements(partiel->Journal().Nombre() - 1);
    EXPECT_EQ(dernier.Cause, ceErreur);
    EXPECT_EQ(dernier.Ligne, 12);
    EXPECT_EQ(dernier.Texte, message.mid(11));
    ASSERT_EQ(partiel->NbPages(), 1);
    EXPECT_EQ(zov::test::TextesDePage(*partiel, 1), QStringList{QStringLiteral("Bloc 1 / 1")}) << "no mention";
}

TEST(Impression, MentionImposeeSurChaquePage)
{
    TxSourceMemoire source;
    auto modele = ModeleEssai(ScriptPages(2));
    TxContexteEdition c = ContexteEdition(source.Source(), nullptr, {}, {}, {});
    c.MentionImposee = QStringLiteral("  Exemple sans valeurs  ");
    // The width expected below holds for these 20 characters, once the outer spaces are trimmed.
    ASSERT_EQ(c.MentionImposee.trimmed().size(), 20);
    const auto doc = RendreModele(modele.get(), c, rdApercu);
    ASSERT_EQ(doc->NbPages(), 2);
    for (const auto& p : doc->Pages) {
        // The mention is added after the content of the page, so it is the last primitive.
        const TxPrimitive& m = p->Primitives.last();
        EXPECT_EQ(m.Sorte, spTexte);
        EXPECT_EQ(m.Texte, QStringLiteral("Exemple sans valeurs"));
        EXPECT_NEAR(m.Largeur, 31.633, 1e-3);
        EXPECT_DOUBLE_EQ(m.X, 2.5);
        // Turned by 90 degrees, the text runs up the page from its origin: starting one text width
        // below the top margin, it ends at that margin.
        EXPECT_DOUBLE_EQ(m.Y, modele->MargeHaut + m.Largeur);
        EXPECT_NEAR(m.Hauteur, 2.9633, 1e-4);
        EXPECT_EQ(m.Style.Taille, 7);
        EXPECT_TRUE(m.Style.Gras);
        EXPECT_EQ(m.Style.Encre, 0xC00000);
        EXPECT_EQ(m.Style.Fond, SansCouleur);
        EXPECT_EQ(m.Rotation, 90);
    }
    // The example callback's mention wins over the context's.
    c.TypeEdition = QStringLiteral("FACTURE");
    c.RappelExemple = [](const QString& type) { return type == QLatin1String("ESSAI") ? QStringLiteral("Modèle") : QString(); };
    const auto exemple = RendreModele(modele.get(), c, rdApercu);
    EXPECT_EQ(exemple->Pages[0]->Primitives.last().Texte, QStringLiteral("Modèle"));
}

TEST(Impression, LimiteEtArretParLeRappelDePage)
{
    TxSourceMemoire source;
    auto modele = ModeleEssai(ScriptPages(6));
    {
        TxImpression impression(modele.get(), source.Source(), nullptr, nullptr);
        // Half of the 6 pages asked for. The run ends normally, with Tronque as the sign that
        // pages are lacking, and the page callback must not hear of a page past the limit.
        impression.LimitePages = 3;
        QVector<int> vues;
        impression.RappelPage = [&](TxDocumentRendu&, int32_t page) {
            vues << page;
            return true;
        };
        const auto doc = impression.Imprimer(rdApercu);
        EXPECT_EQ(doc->NbPages(), 3);
        EXPECT_TRUE(doc->Tronque);
        for (int p : vues)
            EXPECT_LE(p, 3);
    }
    QStringList journal;
    TxImpression impression(modele.get(), source.Source(), nullptr, &journal);
    // Accepts page 1 and refuses page 2. The refused page stays in the document, and Imprimer
    // returns it instead of throwing; ArreteeParUtilisateur tells this stop from a normal end.
    impression.RappelPage = [](TxDocumentRendu&, int32_t page) { return page < 2; };
    const auto doc = impression.Imprimer(rdApercu);
    EXPECT_TRUE(impression.ArreteeParUtilisateur());
    ASSERT_EQ(doc->NbPages(), 2);
    // The total reads 2, the pages really laid, not the 6 that the script would have made.
    EXPECT_EQ(zov::test::TextesDePage(*doc, 2), QStringList{QStringLiteral("Bloc 2 / 2")});
    // The stop is noted in the document's own journal; the text journal of the run still ends with
    // its usual summary.
    bool note = false;
    for (const TxEvenement& e : doc->Journal().EnTableau())
        note = note || e.Texte == QStringLiteral("Mise en page arrêtée par l'utilisateur après 2 pages");
    EXPECT_TRUE(note);
    EXPECT_EQ(journal.last(), QStringLiteral("Essai : 2 pages pour l'aperçu"));
}

TEST(Impression, RefusDuModeleEtDesFormules)
{
    TxSourceMemoire source;
    EXPECT_EQ(S(Refus<ExReport>([&] { TxImpression(nullptr, source.Source(), nullptr, nullptr); })),
              "Aucun modèle à imprimer");
    // A valid template this time, so that the lack of a source is the only reason left to refuse.
    auto modele = ModeleEssai(QStringLiteral("x = 1"));
    EXPECT_EQ(S(Refus<ExReport>([&] { TxImpression(modele.get(), nullptr, nullptr, nullptr); })),
              "Aucune source de données pour l'édition");
    EXPECT_EQ(S(Refus<ExReport>([&] { RendreDocument(ContexteEdition(source.Source(), nullptr, "  ", {}, {}), rdApercu); })),
              "Aucun fichier de modèle dans le contexte (FichierModele)");
    // The script is not at fault here but a formula inside a zone, so the message has to name the
    // block and quote the formula for it to be found.
    auto formule = LireModeleTexte(QStringLiteral("bloc Corps\n  formule 0 0 10 5\n\n  1 +* 2\n  fin\nfin\n"));
    const QString refus = Refus<ExReport>([&] { PreparerModele(formule.get()); });
    EXPECT_TRUE(refus.startsWith(QStringLiteral("Bloc Corps, formule « 1 +* 2 » : "))) << S(refus);
    // Not left half prepared: a run says the same again.
    EXPECT_FALSE(formule->ScriptAnalyse);
    EXPECT_EQ(Refus<ExReport>([&] { RendreModele(formule.get(), ContexteEdition(source.Source(), nullptr, {}, {}, {}), rdApercu); }),
              refus);
}
