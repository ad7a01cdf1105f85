// The article families' list and form on a copy of the model, through the
// real widgets: the parent offered, the field and cell refusals, the family
// and its accounts written together, deletion and publication.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/catalogue/Articles.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/reference/Comptabilite.h"
#include "screens/20-catalogue/Installation.h"
#include "screens/20-catalogue/FamillesArticle.h"
#include "tests/screens/20-catalogue/EcransDeTest.h"
#include "tests/support/Attente.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"

#include <QDialog>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Drives the family form and the family list through their real widgets against a test database.
// Helpers seed families through TxFamillesArticle, open the form in a test window and write
// account cells through the table's own callback; results are then read back from the form, the
// service or plain SQL. Dialog texts collect in the inherited FBoites, and FReponse sets the
// answer given to them. A parent family must be stored before its child, and each opened form
// replaces the previous window.
class FamillesArticle : public EcransDeCatalogue {
protected:
    void TearDown() override
    {
        // The hook is a static member, so it outlives the form. Clearing it here covers a test
        // that stops on an ASSERT before its own reset; otherwise the next save in this process
        // would still throw.
        TxVueFicheFamilleArticle::SurAvantComptes = nullptr;
        EcransDeCatalogue::TearDown();
    }
    TxVueFicheFamilleArticle* Fiche(const QString& code = QString())
    {
        // Assigning the pointer destroys the window of the previous call, so a test that opens a
        // second form goes on with the pointer returned here.
        FFenetre = std::make_unique<TxFenetreEssai>(780, 600);
        auto* f = new TxVueFicheFamilleArticle;
        f->SetCle(QStringLiteral("CATALOGUE.FAMILLES.FICHE"));
        FFenetre->Montrer(f);
        // An empty code opens the form on a new family, with its code editable; a known code opens
        // that family with its code locked.
        f->Ouvrir(code);
        QCoreApplication::processEvents();
        return f;
    }
    static void Famille(const char* code, const char* parent = "")
    {
        TxFamilleArticle f = TxFamillesArticle::Nouveau();
        f.Code = QString::fromLatin1(code);
        f.Libelle = QStringLiteral("Famille ") + f.Code;
        f.CodeParent = QString::fromLatin1(parent);
        // The level comes from the stored parent, so parents go first: MOTEUR gets 1, FILTRES
        // under it 2, HUILES under FILTRES 3.
        f.Niveau = f.CodeParent.isEmpty() ? 1 : TxFamillesArticle::Lire(f.CodeParent).Niveau + 1;
        TxFamillesArticle::Enregistrer(f);
    }
    static int Ligne(TxVueFicheFamilleArticle* f, const char* tva)
    {
        // Rows are found by their VAT code, so the tests do not depend on the order in which the
        // form lists the rates. -1 means that the rate has no row.
        for (int i = 0; i < f->ComptesFamille().size(); ++i)
            if (f->ComptesFamille()[i].CodeTva == QLatin1String(tva))
                return i;
        return -1;
    }
    static bool Cellule(TxVueFicheFamilleArticle* f, int r, int c, const QString& v, QString& m)
    {
        // Goes through the callback the grid itself holds, so the form's own checks run without
        // any keystroke. On a refusal the message comes back in m.
        return f->TableauComptes()->OnEcrireCellule(f->TableauComptes(), r, c, v, m);
    }
    static QString Compte(const char* sql, const QVariantList& p)
    {
        return Rogner(Connexion().ScalaireChaine(QString::fromLatin1(sql), p, QString()));
    }
};

TEST_F(FamillesArticle, RefusDesChampsEtComptesMisALongueur)
{
    // Three levels in one branch and a separate root: opening the middle one must leave out itself
    // and its child while still offering its own parent and the unrelated root.
    Famille("MOTEUR");
    Famille("FILTRES", "MOTEUR");
    Famille("HUILES", "FILTRES");
    Famille("FREINS");
    // The parent list never offers the family nor its descendants.
    TxVueFicheFamilleArticle* f = Fiche(QStringLiteral("FILTRES"));
    QStringList parents;
    for (int i = 0; i < f->LsParent()->NbElements(); ++i)
        parents << f->LsParent()->Element(i).Code;
    EXPECT_TRUE(parents.contains(QStringLiteral("MOTEUR")));
    EXPECT_TRUE(parents.contains(QStringLiteral("FREINS")));
    EXPECT_FALSE(parents.contains(QStringLiteral("FILTRES")));
    EXPECT_FALSE(parents.contains(QStringLiteral("HUILES")));
    EXPECT_TRUE(f->ChCode()->LectureSeule());
    EXPECT_EQ(f->SousTitreFiche(), QStringLiteral("Rattachée à MOTEUR  -  niveau 2"));

    TxOptionsComptables o = TxComptabilite::Lire();
    // The imposed length is stored before the next form opens. With 8 characters, a shorter
    // account is completed with zeros on the right.
    o.LongueurImposee = true;
    o.Longueur = 8;
    TxComptabilite::Ecrire(o);
    f = Fiche();
    EXPECT_FALSE(f->ChCode()->LectureSeule());
    f->ChCode()->SetTexte(QStringLiteral("pneus"));
    f->ChLibelle()->SetTexte(QStringLiteral("Pneumatiques"));
    // A zero coefficient blocks the save under its own field. The code typed as "pneus" is then
    // looked up as PNEUS, the spelling it would have been stored under.
    f->NbCoeffFacturation()->SetValeur(0);
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(f->NbCoeffFacturation()->Message(), QStringLiteral("Ce coefficient divise : il ne peut pas être nul"));
    EXPECT_FALSE(TxFamillesArticle::Existe(QStringLiteral("PNEUS")));
    f->NbCoeffFacturation()->SetValeur(1);

    const int n20 = Ligne(f, "N20");
    // The row number indexes the accounts below, so a missing N20 row has to stop the test here.
    ASSERT_GE(n20, 0);
    QString m;
    EXPECT_FALSE(Cellule(f, n20, 3, QStringLiteral("706-1"), m));
    EXPECT_EQ(m, QStringLiteral("Un compte ne porte que des lettres et des chiffres."));
    // Column 3 is the sale account. Traced: the spaces go, the letters rise to 706PN, then three
    // zeros bring five characters to the imposed eight, 706PN000.
    EXPECT_TRUE(Cellule(f, n20, 3, QStringLiteral("  706pn "), m));
    EXPECT_EQ(f->ComptesFamille()[n20].CompteVente, QStringLiteral("706PN000"));
    EXPECT_TRUE(f->Modifiee());
    ASSERT_TRUE(f->Enregistrer()) << FBoites.join(u'\n').toStdString();
    EXPECT_TRUE(f->ChCode()->LectureSeule());
    EXPECT_EQ(Compte("SELECT COMPTE_VENTE FROM FAMILLES_COMPTA WHERE CODE_FAMILLE = ? AND CODE_TVA = 'N20'",
                     {QStringLiteral("PNEUS")}),
              QStringLiteral("706PN000"));
}

// A refused accounts write leaves no family behind: the form stays new and
// the next save goes through without "Ce code est déjà attribué".
TEST_F(FamillesArticle, FamilleEtComptesEnUneSeuleTransaction)
{
    TxVueFicheFamilleArticle* f = Fiche();
    f->ChCode()->SetTexte(QStringLiteral("VIDANGE"));
    f->ChLibelle()->SetTexte(QStringLiteral("Vidange"));
    QString m;
    ASSERT_TRUE(Cellule(f, Ligne(f, "R10"), 4, QStringLiteral("607100"), m));
    // The throw plays the part of a failing accounts write in the middle of the save. Family and
    // accounts share one transaction, so the family must not remain either.
    TxVueFicheFamilleArticle::SurAvantComptes = [] { throw EZov(QStringLiteral("Écriture des comptes refusée")); };
    EXPECT_FALSE(f->Enregistrer());
    // The text was thrown with a capital letter and is searched with a small one, because the box
    // works the message into its own sentence.
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("écriture des comptes refusée"))) << FBoites.join(u'\n').toStdString();
    EXPECT_FALSE(TxFamillesArticle::Existe(QStringLiteral("VIDANGE")));
    // If the form believed the family was stored, the retry would treat it as an existing record
    // although the table has no such row.
    EXPECT_FALSE(f->Famille().Existant);
    EXPECT_TRUE(f->Modifiee());
    TxVueFicheFamilleArticle::SurAvantComptes = nullptr;
    ASSERT_TRUE(f->Enregistrer()) << f->ChCode()->Message().toStdString();
    EXPECT_EQ(Compte("SELECT COMPTE_ACHAT FROM FAMILLES_COMPTA WHERE CODE_FAMILLE = ? AND CODE_TVA = 'R10'",
                     {QStringLiteral("VIDANGE")}),
              QStringLiteral("607100"));
}

TEST_F(FamillesArticle, SuppressionRefuseeEtListe)
{
    Famille("FILTRES");
    Famille("VIDE");
    Article("F1", "UNITE", "FILTRES");
    Article("F2", "UNITE", "FILTRES");
    TxVueFicheFamilleArticle* f = Fiche(QStringLiteral("FILTRES"));
    EXPECT_EQ(f->EtiArticles()->Texte(),
              QStringLiteral("2 articles sont rattachés. Les valeurs ci-dessus ne seront PAS réappliquées à leurs fiches."));
    FBoites.clear();
    // The function returns the reason for refusing, so an empty string means that the family can
    // be deleted.
    EXPECT_EQ(xRefusSuppressionFamilleArticle(QStringLiteral("FILTRES")),
              QStringLiteral("2 articles sont rattachés à cette famille : elle ne peut pas être supprimée."));
    EXPECT_TRUE(xRefusSuppressionFamilleArticle(QStringLiteral("VIDE")).isEmpty());

    FFenetre = std::make_unique<TxFenetreEssai>(1200, 600);
    auto* l = new TxVueFamillesArticle;
    l->SetCle(QStringLiteral("CATALOGUE.FAMILLES"));
    FFenetre->Montrer(l);
    l->Activer();
    // The rows may arrive after Activer returns, so the test waits for both families before
    // reading cells.
    ASSERT_TRUE(Attendre([&] { return l->Source()->NbLignes() >= 2; }));
    QStringList codes;
    for (int r = 0; r < l->Source()->NbLignes(); ++r)
        codes << l->Source()->Valeur(r, QStringLiteral("CODE")) + u'=' + l->Source()->Valeur(r, QStringLiteral("NB_ARTICLES"));
    EXPECT_TRUE(codes.contains(QStringLiteral("FILTRES=2"))) << codes.join(u' ').toStdString();
    EXPECT_TRUE(codes.contains(QStringLiteral("VIDE=0"))) << codes.join(u' ').toStdString();
    InstallerEcransCatalogue();
    for (const char* cle : {"CATALOGUE.FAMILLES", "CATALOGUE.FAMILLES.FICHE"}) {
        EXPECT_TRUE(TxRegistreVues::EstInscrite(QString::fromLatin1(cle))) << cle;
        // The registry is shared by the whole process; an empty class is put back under each key
        // once its registration has been checked.
        TxRegistreVues::Enregistrer(QString::fromLatin1(cle), TxClasseVue());
    }
}

// Publishing: a sub-family's own accounts stay with its articles.
TEST_F(FamillesArticle, PublicationGardeLesComptesDeLaSousFamille)
{
    Famille("FREINS");
    Famille("DISQUES", "FREINS");
    // The fourth value is the sale account and the last, left empty, the purchase account. Parent
    // and child get different sale accounts so that the final check can tell them apart.
    TxFamillesArticle::EnregistrerComptes(QStringLiteral("FREINS"), {{QStringLiteral("N20"), {}, 20, QStringLiteral("706100"), {}}});
    TxFamillesArticle::EnregistrerComptes(QStringLiteral("DISQUES"), {{QStringLiteral("N20"), {}, 20, QStringLiteral("706200"), {}}});
    const int32_t plaquette = Article("PLAQ", "UNITE", "FREINS");
    const int32_t disque = Article("DISQ", "UNITE", "DISQUES");
    TxVueFicheFamilleArticle* f = Fiche(QStringLiteral("FREINS"));
    // Publier asks before it writes, so the answer must be set first. The first box is the
    // question and the second the result.
    FReponse = mrYes;
    FBoites.clear();
    f->Publier();
    ASSERT_GE(FBoites.size(), 2) << FBoites.join(u'\n').toStdString();
    // The count takes in the sub-family: one article in FREINS and one in DISQUES make 2.
    EXPECT_TRUE(FBoites[0].contains(QStringLiteral("Les 2 articles de la famille FREINS"))) << FBoites[0].toStdString();
    EXPECT_TRUE(FBoites[1].contains(QStringLiteral("2 articles ont repris les comptes de leur famille.")))
        << FBoites[1].toStdString();
    const char* sql = "SELECT COMPTE_VENTE FROM ARTICLES_COMPTA WHERE ID_ARTICLE = ? AND CODE_TVA = 'N20'";
    EXPECT_EQ(Compte(sql, {plaquette}), QStringLiteral("706100"));
    EXPECT_EQ(Compte(sql, {disque}), QStringLiteral("706200"));
}

} // namespace
