// Delivery to the printer hook and by e-mail, and the names of mail files.
#include "report/templates/EditionGroupee.h"
#include "tests/report/templates/EssaiImpression.h"
#include "tests/support/Outils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov::report;
using zov::test::S;
using zov::test::ModeleEssai;

namespace {

// The user's cache folder in a temporary one for the test.
class TxCacheEssai {
public:
    // FAvant is filled in the initialiser list, so the old value is read before the body
    // overwrites the variable. The folder already exists by then, as members are built before the
    // body runs.
    TxCacheEssai() : FAvant(qgetenv("XDG_CACHE_HOME")) { qputenv("XDG_CACHE_HOME", FDossier.path().toLocal8Bit()); }
    ~TxCacheEssai() { qputenv("XDG_CACHE_HOME", FAvant); }
    QString Chemin() const { return FDossier.path(); }

private:
    // QTemporaryDir deletes its folder when it is destroyed, so mail files made during a test go
    // with it. Create the cache object before the first call that looks up a cache path.
    QTemporaryDir FDossier;
    QByteArray FAvant;
};

} // namespace

TEST(Destinations, ImprimanteParDefaut)
{
    zov::test::TxImprimanteEssai imprimante;
    TxSourceMemoire source;
    QStringList journal;
    auto modele = ModeleEssai(QStringLiteral("Imprimer B"));
    modele->Libelle = QStringLiteral("Facture");
    TxContexteEdition c = ContexteEdition(source.Source(), nullptr, QStringLiteral("/modeles/facture.modele"), {}, {});
    c.Journal = &journal;
    // A name made of blanks counts as no name: the two spaces come out as an empty Imprimante,
    // which the journal words as the default printer. The copy count 0 is reported as 1 copy.
    const TxDestination d = TxDestination::VersImprimante(QStringLiteral("  "), 0);
    EXPECT_TRUE(d.Imprimante.isEmpty());
    RendreModele(modele.get(), c, d);
    EXPECT_EQ(imprimante.Appels, 1);
    EXPECT_EQ(imprimante.Destination.Titre, QStringLiteral("Facture"));
    // The image folder is derived from the template's path: "/modeles/facture.modele" gives
    // "/modeles/", with the closing slash kept.
    EXPECT_EQ(imprimante.DossierImages, QStringLiteral("/modeles/"));
    EXPECT_EQ(S(journal.last()), "Facture : 1 page envoyée à l'imprimante par défaut, 1 exemplaire");
}

TEST(Destinations, NomsDeFichiersSurs)
{
    // Forbidden characters become "_", then blanks, dots and underscores are dropped at both ends.
    // In "Facture: 12/2024?" the colon, slash and question mark are replaced, and the last "_" is
    // trimmed away. A title with nothing left falls back to "Édition".
    struct {
        const char* Titre;
        const char* Nom;
    } const cas[] = {
        {"Facture: 12/2024?", "Facture_ 12_2024"},
        {" . . ", "Édition"},
        {"", "Édition"},
        {"Devis <a|b> \"Ω\"*", "Devis _a_b_ _Ω"},
        {"_Relevé\tmars.", "Relevé_mars"},
    };
    for (const auto& k : cas)
        EXPECT_EQ(S(NomDeFichierSur(QString::fromUtf8(k.Titre))), k.Nom) << k.Titre;
    EXPECT_EQ(S(LibelleImprimante(QStringLiteral(" Laser "))), "Laser");
    EXPECT_EQ(S(RienProduit(rdCourriel)), "rien n'est envoyé");
    EXPECT_EQ(S(RienProduit(rdPdf)), "pas de PDF écrit");
}

TEST(Destinations, FichiersDeCourrielPrives)
{
    TxCacheEssai cache;
    QString premier, second;
    // The name carries a stamp to the second, so the "-2" suffix appears only when both calls fall
    // within one second. Three tries make a tick of the clock between them harmless. Nothing is
    // written in between, so the first call must itself claim its name.
    for (int essai = 0; essai < 3; ++essai) {
        premier = FichierCourriel(QStringLiteral("Facture: 12/2024?"));
        second = FichierCourriel(QStringLiteral("Facture: 12/2024?"));
        if (second == premier.chopped(4) + QStringLiteral("-2.pdf"))
            break; // else the second changed in between
    }
    EXPECT_TRUE(QFileInfo(premier).fileName().contains(
        QRegularExpression(QStringLiteral("^Facture_ 12_2024-\\d{8}-\\d{6}\\.pdf$"))))
        << S(premier);
    EXPECT_EQ(second, premier.chopped(4) + QStringLiteral("-2.pdf"));
    const QFileInfo dossier(QFileInfo(premier).path());
    EXPECT_TRUE(dossier.filePath().startsWith(cache.Chemin())) << S(dossier.filePath());
    EXPECT_TRUE(dossier.filePath().endsWith(QStringLiteral("/Zov Report/Courriel")));
    // In Qt's permission flags 0x0077 covers the read, write and execute bits of group and others;
    // the owner's bits lie outside the mask.
    EXPECT_EQ(dossier.permissions() & 0x0077, QFileDevice::Permissions()) << "owner only";
    EXPECT_EQ(QFileInfo(dossier.path()).permissions() & 0x0077, QFileDevice::Permissions());
}

TEST(Destinations, CourrielEnvoyeOuAbandonne)
{
    TxCacheEssai cache;
    TxSourceMemoire source;
    QStringList journal;
    auto modele = ModeleEssai(QStringLiteral("Imprimer B"));
    TxImpression impression(modele.get(), source.Source(), nullptr, &journal);
    QString fichier, titre;
    bool envoyer = false;
    // The callback captures envoyer by reference, so one TxImpression can go through both answers.
    // The file must already be on disk when it is called.
    impression.RappelCourriel = [&](const QString& f, const QString& t) {
        fichier = f;
        titre = t;
        EXPECT_TRUE(QFile::exists(f));
        return envoyer;
    };
    impression.Imprimer(TxDestination::ParCourriel());
    EXPECT_EQ(titre, QStringLiteral("Essai"));
    EXPECT_FALSE(QFile::exists(fichier)) << "an abandoned mail leaves no file";
    EXPECT_EQ(S(journal.last()), "Essai : envoi par e-mail abandonné par l'utilisateur");

    envoyer = true;
    impression.Imprimer(TxDestination::ParCourriel());
    EXPECT_TRUE(QFile::exists(fichier));
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    EXPECT_EQ(QFileInfo(fichier).permissions() & 0x0077, QFileDevice::Permissions()) << "owner only";
    EXPECT_EQ(S(journal.last()), S(QStringLiteral("Essai : 1 page envoyée par e-mail (%1)").arg(fichier)));

    // A document without pages is refused even though the callback would accept, so no empty mail
    // goes out.
    TxDocumentRendu vide;
    EXPECT_EQ(S(zov::test::Refus<ExReport>(
                  [&] { EnvoyerParCourriel(&vide, {}, {}, [](const QString&, const QString&) { return true; }); })),
              "Envoi par e-mail : aucune page à envoyer");
}

TEST(Destinations, ApercuParLeCrochet)
{
    // The context's source is checked before the hook: this empty context lacks both, and the
    // message names the source.
    TxSourceMemoire source;
    TxContexteEdition sans;
    EXPECT_EQ(S(zov::test::Refus<ExReport>([&] { ApercuParRappel(sans); })),
              "Aperçu : aucune source de données dans le contexte");
    TxContexteEdition c = ContexteEdition(source.Source(), nullptr, QStringLiteral("a.modele"), {}, {});
    EXPECT_EQ(S(zov::test::Refus<ExReport>([&] { ApercuParRappel(c); })),
              "L'aperçu n'est pas encore disponible : aucune fenêtre d'aperçu n'est posée (xRappelApercu)");
    QString vu;
    xRappelApercu = [&](const TxContexteEdition& x) { vu = x.FichierModele; };
    ApercuParRappel(c);
    // The hook is a global that holds a reference to the local vu. It must be cleared before the
    // test ends, or a later preview would write through a dead reference.
    xRappelApercu = nullptr;
    EXPECT_EQ(vu, QStringLiteral("a.modele"));
}
