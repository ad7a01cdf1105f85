// Batches: several data contexts through one template into one document.
#include "report/templates/EditionGroupee.h"
#include "tests/report/templates/EssaiImpression.h"
#include "tests/report/templates/EssaiPage.h"
#include "tests/support/Outils.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov::report;
using zov::test::S;
using zov::test::ModeleEssai;
using zov::test::ScriptPages;

namespace {

// Each document's source says how many pages it lays out.
struct TxLot {
    QVector<std::shared_ptr<TxSourceMemoire>> Sources;
    // The loop prints one block per page and ejects between pages only, so the last block is not
    // followed by an empty page. With 0 pages the loop body does not run and nothing is laid out.
    std::unique_ptr<TxModele> Modele =
        ModeleEssai(QStringLiteral("n = Document.Pages\nPour Chaque i Entre 1 et n\n  Imprimer B\n"
                                   "  Si i < n Alors EjectePage\nBoucler"));
    QStringList Journal;
    // Must stay declared after Modele and Journal: members are built in order, and this one takes
    // pointers to both.
    TxEditionGroupee Edition{Modele.get(), &Journal};

    void Ajouter(int pages, const QString& code = {})
    {
        auto s = std::make_shared<TxSourceMemoire>();
        s->DeclarerRacine(QStringLiteral("Document"), {"Pages"}, {TxValeur::DeNombre(pages)});
        Sources << s;
        Edition.AjouterDocument(ContexteEdition(PxSource(s), nullptr, {}, {}, {}), code);
    }
};

// Keeps only the message events, leaving out those for placed blocks.
QStringList Notes(const TxDocumentRendu& d)
{
    QStringList r;
    for (const TxEvenement& e : d.Journal().EnTableau())
        if (e.Sorte == seMessage)
            r << e.Texte;
    return r;
}

} // namespace

TEST(EditionGroupee, LimiteDePagesPartagee)
{
    TxLot lot;
    for (int i = 0; i < 4; ++i)
        lot.Ajouter(4);
    // Four documents of four pages would make 16. The limit covers the whole batch: the first two
    // take pages 1 to 8, the third gets 9 and 10, and the fourth is given no place.
    lot.Edition.LimitePages = 10;
    const auto doc = lot.Edition.Imprimer(rdApercu);
    EXPECT_EQ(doc->NbPages(), 10);
    EXPECT_TRUE(doc->Tronque);
    ASSERT_EQ(lot.Edition.Places().size(), 3);
    EXPECT_EQ(lot.Edition.Places()[2].PremierePage, 9);
    EXPECT_EQ(lot.Edition.Places()[2].NbPages, 2);
    for (int p = 1; p <= 10; ++p)
        EXPECT_EQ(doc->Pages[size_t(p - 1)]->Numero, p);
    EXPECT_EQ(S(Notes(*doc).last()), "Édition groupée arrêtée après 10 pages : limite de pages atteinte");
    // The journal counts the documents that were added, 4, and not the 3 that found a place.
    EXPECT_EQ(S(lot.Journal.last()),
              "Essai : édition groupée de 4 documents, 10 pages pour l'aperçu, mise en page tronquée à 10");
    // The page count of the combined document in every text.
    EXPECT_EQ(zov::test::TextesDePage(*doc, 5), QStringList{QStringLiteral("Bloc 1 / 4")});
}

TEST(EditionGroupee, DocumentSansPage)
{
    TxLot lot;
    lot.Ajouter(1, QStringLiteral("F1"));
    lot.Ajouter(0, QStringLiteral("F2"));
    lot.Ajouter(2);
    const auto doc = lot.Edition.Imprimer(rdApercu);
    ASSERT_EQ(lot.Edition.Places().size(), 3);
    // A document without pages keeps its place in the list, with 0 as first page. The next
    // document follows the first directly, on page 2.
    EXPECT_EQ(lot.Edition.Places()[1].PremierePage, 0);
    EXPECT_EQ(lot.Edition.Places()[2].PremierePage, 2);
    const QStringList notes = Notes(*doc);
    EXPECT_TRUE(notes.contains(QStringLiteral("Document 1 sur 3 (F1) : page 1")));
    EXPECT_TRUE(notes.contains(QStringLiteral("Document 2 sur 3 (F2) : aucune page")));
    EXPECT_TRUE(notes.contains(QStringLiteral("Document 3 sur 3 : pages 2 à 3")));
    // The empty document must not leave a placed block behind on a page 0.
    for (const TxEvenement& e : doc->Journal().EnTableau())
        if (e.Sorte == sePose)
            EXPECT_GE(e.Page, 1);
}

TEST(EditionGroupee, UneImageCommuneEstGardeeUneFois)
{
    // A logo shared by every document, and a mark of its own for each.
    QTemporaryDir dossier;
    // Writes a small one-colour image and returns its path with the file's bytes. The bytes are
    // needed later, when MemeImage compares a stored image with the original.
    const auto png = [&](const QString& nom, QRgb couleur) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(couleur);
        const QString chemin = dossier.filePath(nom);
        image.save(chemin, "PNG");
        QFile f(chemin);
        f.open(QIODevice::ReadOnly);
        return std::make_pair(chemin, f.readAll());
    };
    const auto logo = png(QStringLiteral("logo.png"), qRgb(200, 0, 0));
    // Marque is drawn before Logo, so on each page the first key belongs to the mark and the
    // second to the logo.
    auto modele = LireModeleTexte(QStringLiteral("modele\n  libelle \"Logo\"\nfin\nbloc B\n  hauteur 20\n"
                                                 "  image 0 0 10 10 Societe.Marque\n  image 20 0 10 10 Societe.Logo\n"
                                                 "fin\nscript\nImprimer B\nfin\n"));
    TxEditionGroupee edition(modele.get(), nullptr);
    QVector<std::shared_ptr<TxSourceMemoire>> sources;
    for (int i = 0; i < 3; ++i) {
        auto s = std::make_shared<TxSourceMemoire>();
        // The blue values 60, 120 and 180 make each mark's file different, so the marks cannot be
        // merged with one another.
        const auto marque = png(QStringLiteral("marque%1.png").arg(i), qRgb(0, 0, 60 * (i + 1)));
        s->DeclarerRacine(QStringLiteral("Societe"), {"Marque", "Logo"},
                          {TxValeur::DeTexte(QStringLiteral("fichier:") + marque.first),
                           TxValeur::DeTexte(QStringLiteral("fichier:") + logo.first)});
        sources << s;
        edition.AjouterDocument(ContexteEdition(PxSource(s), nullptr, {}, {}, {}), {});
    }
    const auto doc = edition.Imprimer(rdApercu);
    ASSERT_EQ(doc->NbPages(), 3);
    // Three marks and one shared logo make 4 stored images; without sharing there would be 6.
    EXPECT_EQ(doc->NbImages(), 4);
    for (const auto& p : doc->Pages) {
        QStringList cles;
        for (const TxPrimitive& prim : p->Primitives)
            if (prim.Sorte == spImage)
                cles << prim.Cle;
        ASSERT_EQ(cles.size(), 2);
        EXPECT_TRUE(doc->MemeImage(cles[1], logo.second)) << S(cles.join(' '));
        EXPECT_FALSE(doc->MemeImage(cles[0], logo.second));
    }
}

TEST(EditionGroupee, ErreurNommeLeDocument)
{
    TxLot lot;
    lot.Modele = ModeleEssai(QStringLiteral("Imprimer B\nx = 1\nx = 2\nx = 3\nx = 4\nx = 5\n"
                                            "Si Document.Pages = 0 Alors y = 1 / 0"));
    TxEditionGroupee edition(lot.Modele.get(), &lot.Journal);
    for (int i = 0; i < 3; ++i) {
        auto s = std::make_shared<TxSourceMemoire>();
        s->DeclarerRacine(QStringLiteral("Document"), {"Pages"}, {TxValeur::DeNombre(i == 1 ? 0 : 1)});
        lot.Sources << s;
        edition.AjouterDocument(ContexteEdition(PxSource(s), nullptr, {}, {}, {}), i == 1 ? QStringLiteral(" F12 ") : QString());
    }
    QString message;
    try {
        edition.Imprimer(rdApercu);
        ADD_FAILURE() << "no error";
    } catch (const ExReport& e) {
        message = e.Message();
        // Naming the document in the message must not lose the script's line number, which the
        // exception still carries.
        EXPECT_EQ(e.Ligne(), 7);
    }
    EXPECT_TRUE(message.startsWith(QStringLiteral("Ligne 7 : document 2 sur 3 (F12) : "))) << S(message);
    EXPECT_EQ(lot.Journal.last(), QStringLiteral("Erreur : ") + message);
    // The failing document has its place; the third was not started.
    ASSERT_EQ(edition.Places().size(), 2);
    const auto partiel = edition.PrendreDocumentInterrompu();
    ASSERT_TRUE(partiel);
    EXPECT_TRUE(partiel->Interrompu);
    EXPECT_EQ(partiel->MessageInterruption, message);
    EXPECT_EQ(partiel->LigneInterruption, 7);
    EXPECT_EQ(partiel->NbPages(), 2);
    const TxEvenement dernier = partiel->Journal().Evenements(partiel->Journal().Nombre() - 1);
    EXPECT_EQ(dernier.Cause, ceErreur);
    // The event leaves out the opening "Ligne 7 : ", which is 10 characters long.
    EXPECT_EQ(dernier.Texte, message.mid(10));
}

TEST(EditionGroupee, ArretApresLePremierDocument)
{
    TxLot lot;
    for (int i = 0; i < 3; ++i)
        lot.Ajouter(1);
    int appels = 0;
    // The callback answers yes once and no from the second call on. The stopped batch keeps one
    // page and one place, with nothing left over from a second document.
    lot.Edition.RappelPage = [&](TxDocumentRendu&, int32_t) { return ++appels < 2; };
    const auto doc = lot.Edition.Imprimer(rdApercu);
    EXPECT_TRUE(lot.Edition.ArreteeParUtilisateur());
    EXPECT_EQ(lot.Edition.Places().size(), 1);
    EXPECT_EQ(doc->NbPages(), 1);
    EXPECT_EQ(S(Notes(*doc).last()), "Édition groupée arrêtée par l'utilisateur après le document 1 sur 3");
}

TEST(EditionGroupee, SansDocumentRienNestImprime)
{
    zov::test::TxImprimanteEssai imprimante;
    auto modele = ModeleEssai(QStringLiteral("Imprimer B"));
    QStringList journal;
    TxEditionGroupee edition(modele.get(), &journal);
    // An empty batch still returns a document, with 0 pages, and the printer hook is not called.
    const auto vide = edition.Imprimer(TxDestination::VersImprimante({}, 1));
    EXPECT_EQ(vide->NbPages(), 0);
    EXPECT_EQ(imprimante.Appels, 0);
    EXPECT_EQ(S(journal.last()), "Essai : édition groupée de 0 document, aucune page, rien n'est imprimé");
    // E-mail without document needs no callback either.
    EXPECT_NO_THROW(edition.Imprimer(TxDestination::ParCourriel()));

    TxSourceMemoire source;
    // The edition can be used again after a run: documents added now are taken by the next call to
    // Imprimer.
    edition.AjouterDocument(ContexteEdition(source.Source(), nullptr, {}, {}, {}), QStringLiteral("A"));
    edition.AjouterDocument(ContexteEdition(source.Source(), nullptr, {}, {}, {}), QStringLiteral("B"));
    edition.Imprimer(TxDestination::VersImprimante(QStringLiteral(" Laser "), 3));
    EXPECT_EQ(imprimante.Pages, 2);
    EXPECT_EQ(imprimante.Destination.Titre, QStringLiteral("Essai"));
    EXPECT_EQ(S(journal.last()),
              "Essai : édition groupée de 2 documents, 2 pages envoyées à l'imprimante Laser, 3 exemplaires");
    // Once there are pages to send, e-mail needs the callback, which these contexts do not set.
    EXPECT_EQ(S(zov::test::Refus<ExReport>([&] { edition.Imprimer(TxDestination::ParCourriel()); })),
              "Envoi par e-mail : l'application ne fournit pas de rappel courriel (TxContexteEdition.RappelCourriel)");
    // Documents are indexed from 0, while messages count them from 1.
    EXPECT_EQ(edition.Documents(1).Code, QStringLiteral("B"));
    EXPECT_EQ(PremiereMajuscule(QStringLiteral("document 3 sur 12 (F-2024-0042)")),
              QStringLiteral("Document 3 sur 12 (F-2024-0042)"));
}
