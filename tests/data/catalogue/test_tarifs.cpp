/*
 * Saves price lines and price exceptions through TxTarifs, then asks Resoudre which price applies
 * to a request. An active exception that matches goes first, then the article's line for the
 * requested tariff, then the article's base price; the result names its origin and the row
 * applied. Price lines and exceptions share the same rules, whose arithmetic is also checked
 * alone, without a database. The list tests run the SQL from SqlExceptions and read its texts,
 * once under a translation. Language settings are shared state, so the test that changes them puts
 * them back.
 */
#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "data/catalogue/Tarifs.h"
#include "tests/data/catalogue/CatalogueDeTest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zov;
using namespace zov::test;

namespace {

// Prepares a client, a binder, a family and an article, then offers builders for lines, exceptions
// and requests that all point at them. A test changes just the part it is about.
class Tarifs : public Catalogue {
protected:
    void SetUp() override
    {
        Catalogue::SetUp();
        Ecrire(QStringLiteral("INSERT INTO TYPES_TARIF (CODE, LIBELLE) VALUES ('PRO', 'Professionnels')"));
        // The one tariff here whose prices include tax; PRO is left without it.
        Ecrire(QStringLiteral("INSERT INTO TYPES_TARIF (CODE, LIBELLE, TTC) VALUES ('COMPTOIR', 'Tarif comptoir', TRUE)"));
        Ecrire(QStringLiteral("INSERT INTO FAMILLES_ARTICLE (CODE, LIBELLE) VALUES ('PNEUS', 'Pneus')"));
        Ecrire(QStringLiteral("INSERT INTO FAMILLES_CLIENT (CODE, LIBELLE) VALUES ('GARAGES', 'Garages')"));
        Ecrire(QStringLiteral("INSERT INTO CLASSEURS (CODE, LIBELLE) VALUES ('FLOTTES', 'Flottes')"));
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DUPONT', 'CLIENT')"));
        // Read back by code because the address on the next statement needs the id.
        FClient = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPONT'"));
        Ecrire(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Jean Dupont', TRUE)"),
               {FClient});
        FClasseur = Compte(QStringLiteral("SELECT ID_CLASSEUR FROM CLASSEURS WHERE CODE = 'FLOTTES'"));
        FArticle = Article("P205", "UNITE", "PNEUS");
        // Base price 80 without tax and 96 with it. 80 is what resolution falls back on when
        // nothing else applies.
        Ecrire(QStringLiteral("UPDATE ARTICLES SET PRIX_BASE_HT = 80, PRIX_BASE_TTC = 96, CODE_TVA = 'N20' WHERE ID_ARTICLE = ?"),
               {FArticle});
    }

    // Returns a line that is not saved yet, without range lines. Saving two of them for the same
    // article therefore collides on purpose.
    TxLigneTarif Ligne(const char* mode, const QVector<TxPalierTarif>& paliers = {})
    {
        TxLigneTarif l;
        l.Vider();
        l.IdArticle = FArticle;
        l.TypeTarif = QStringLiteral("PRO");
        l.Regles.Mode = QString::fromLatin1(mode);
        l.Regles.Paliers = paliers;
        return l;
    }
    // Fills in every possible target whatever the scope, so Portee alone decides whom the
    // exception is for. Give either an article id or a family, since having both is refused when
    // saving.
    int32_t Exception(const char* portee, Monnaie prix, int32_t id = 0, const char* famille = "")
    {
        TxExceptionTarif e;
        e.Vider();
        e.Portee = QString::fromLatin1(portee);
        e.IdArticle = id;
        e.FamilleArticle = QString::fromLatin1(famille);
        e.IdTiers = FClient;
        e.FamilleClient = QStringLiteral("GARAGES");
        e.IdClasseur = FClasseur;
        e.TypeTarif = QStringLiteral("PRO");
        e.Regles.Prix = prix;
        return TxTarifs::EnregistrerException(e);
    }
    // Matches all the scopes that Exception can create, so when several exist the order of
    // priority alone chooses between them.
    TxDemandeTarif Demande(double quantite = 1) const
    {
        TxDemandeTarif d;
        d.Vider();
        d.IdArticle = FArticle;
        d.TypeTarif = QStringLiteral("PRO");
        d.IdTiers = FClient;
        d.FamilleClient = QStringLiteral("GARAGES");
        d.IdClasseur = FClasseur;
        d.Quantite = quantite;
        return d;
    }

    int32_t FClient = 0;
    int32_t FClasseur = 0;
    int32_t FArticle = 0;
};

TEST_F(Tarifs, PaliersTriesDoublonsEtConflit)
{
    // The mode is in small letters and the bounds are out of order, 20 before 5, to see what
    // saving does with both.
    TxLigneTarif l = Ligne("coef_qte", {{20, Monnaie(3)}, {5, Monnaie(2)}});
    const int32_t id = TxTarifs::Enregistrer(l);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT LIST(CAST(BORNE AS INTEGER), ',') FROM (SELECT BORNE FROM ARTICLES_TARIFS_PALIERS "
                                    "WHERE ID_TARIF = ? ORDER BY BORNE)"),
                     {id}),
              QStringLiteral("5,20"));
    EXPECT_EQ(TxTarifs::LireLigne(id).Regles.Mode, QStringLiteral("COEF_QTE"));
    // The caller's own copy keeps its order; reading the line again is what gives the normalised
    // mode.
    EXPECT_EQ(l.Regles.Paliers[0].Borne, 20);

    // Same article, same tariff and no range line as the one already saved.
    TxLigneTarif double_ = Ligne("UNIQUE");
    EXPECT_EQ(Refus([&] { TxTarifs::Enregistrer(double_); }),
              QStringLiteral("Cet article a déjà un tarif de ce type pour cette gamme."));
    double_.IdLigneGamme2 = 7;
    EXPECT_EQ(Refus([&] { TxTarifs::Enregistrer(double_); }), QStringLiteral("La seconde gamme suppose la première."));

    // Leaving a mode with tiers must remove them from the table, even though l still holds them in
    // memory.
    l.Regles.Mode = QStringLiteral("UNIQUE");
    TxTarifs::Enregistrer(l);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_TARIFS_PALIERS WHERE ID_TARIF = ?"), {id}), 0);
    // The save just made counts as a change this copy has not seen, so saving it again is refused
    // until it is read afresh.
    EXPECT_EQ(Refus([&] { TxTarifs::Enregistrer(l); }),
              QStringLiteral("Cette ligne de tarif a été modifiée par un autre poste depuis son ouverture. Rechargez-la avant "
                             "d'enregistrer."));
    l.Regles.Mode = QStringLiteral("AUTRE");
    // Reread so that the refusal that follows is about the mode and not about a stale copy.
    l = TxTarifs::LireLigne(id);
    l.Regles.Mode = QStringLiteral("AUTRE");
    EXPECT_EQ(Refus([&] { TxTarifs::Enregistrer(l); }), QStringLiteral("Le mode de tarif est inconnu : AUTRE"));
    // The line goes with its article, its tiers with it.
    Ecrire(QStringLiteral("DELETE FROM ARTICLES WHERE ID_ARTICLE = ?"), {FArticle});
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_TARIFS")), 0);
}

// A second connection has inserted the same line just before. The message must be the ordinary one
// about a duplicate, not a raw database error.
TEST_F(Tarifs, CleUniqueContreUnEnregistrementSimultane)
{
    auto autre = AutrePoste();
    autre->Executer(QStringLiteral("INSERT INTO ARTICLES_TARIFS (ID_ARTICLE, TYPE_TARIF) VALUES (?, 'PRO')"), {FArticle});
    TxLigneTarif l = Ligne("UNIQUE");
    // The refusal is kept in a variable while the other connection's insert is pending, and
    // compared once that connection has been through its transaction.
    const QString refus = Refus([&] { TxTarifs::Enregistrer(l); });
    autre->DansTransaction([] {});
    EXPECT_EQ(refus, QStringLiteral("Cet article a déjà un tarif de ce type pour cette gamme."));
}

// Corrects one mistake at a time on the same exception, so each message also shows which check
// comes next.
TEST_F(Tarifs, ExceptionsControleesAvantToutEcrit)
{
    TxExceptionTarif e;
    e.Vider();
    e.IdArticle = FArticle;
    e.FamilleArticle = QStringLiteral("PNEUS");
    EXPECT_EQ(Refus([&] { TxTarifs::EnregistrerException(e); }),
              QStringLiteral("Une exception vaut pour un article ou pour une famille d'articles, l'un des deux."));
    e.FamilleArticle.clear();
    // The scope is known, in small letters, but there is no tariff to go with it.
    e.Portee = QStringLiteral("tarif");
    EXPECT_EQ(Refus([&] { TxTarifs::EnregistrerException(e); }), QStringLiteral("L'exception ne dit pas pour qui elle vaut."));
    // One character over the limit of 20.
    e.TypeTarif = QString(21, u'P');
    EXPECT_EQ(Refus([&] { TxTarifs::EnregistrerException(e); }),
              QStringLiteral("Type de tarif : le texte dépasse 20 caractères."));
    e.TypeTarif = QStringLiteral("PRO");
    TxTarifs::EnregistrerException(e);
    // Saving has put the scope in capitals in the caller's object.
    EXPECT_EQ(e.Portee, QStringLiteral("TARIF"));
    EXPECT_EQ(TxTarifs::LibellePortee(e), QStringLiteral("Tarif PRO - Professionnels"));
    // No client has this id, so the label falls back on the number instead of failing.
    e.IdTiers = 999;
    e.Portee = QStringLiteral("CLIENT");
    EXPECT_EQ(TxTarifs::LibellePortee(e), QStringLiteral("Client 999"));
}

// Creates the exceptions from the widest to the narrowest, then removes the winner again and again
// to reveal the whole order of priority.
TEST_F(Tarifs, OrdreDesExceptions)
{
    const int32_t tous = Exception("TOUS", Monnaie(15), FArticle);
    const int32_t tarif = Exception("TARIF", Monnaie(14), FArticle);
    const int32_t classeur = Exception("CLASSEUR", Monnaie(13), FArticle);
    const int32_t familleClient = Exception("FAMILLE_CLIENT", Monnaie(12), FArticle);
    const int32_t pourFamille = Exception("CLIENT", Monnaie(11), 0, "PNEUS");
    const int32_t client = Exception("CLIENT", Monnaie(10), FArticle);
    // Same scope and same article as the one before, but cheaper and created later: the earlier
    // one must still win, so a tie is not settled by the lower price.
    const int32_t clientApres = Exception("CLIENT", Monnaie(9), FArticle);
    // The client's exception on the article beats the client's on its family, and that one still
    // beats the exceptions for wider groups on the article itself.
    for (int32_t attendu : {client, clientApres, pourFamille, familleClient, classeur, tarif, tous}) {
        const TxResultatTarif r = TxTarifs::Resoudre(Demande());
        EXPECT_EQ(r.Origine, QStringLiteral("EXCEPTION"));
        EXPECT_EQ(r.IdApplique, attendu);
        // Then the next one in order.
        TxTarifs::ActiverException(attendu, false);
    }
    // With no exception left and no PRO line saved, the base price remains.
    const TxResultatTarif r = TxTarifs::Resoudre(Demande());
    EXPECT_EQ(r.Origine, QStringLiteral("BASE"));
    EXPECT_EQ(r.PrixHt, Monnaie(80));
    EXPECT_EQ(r.Detail, QStringLiteral("Prix de base"));
    // An empty request gives an empty price, not an error.
    EXPECT_EQ(TxTarifs::Resoudre(TxDemandeTarif()).PrixHt, Monnaie());
}

// The more range lines an exception matches, the earlier it applies.
TEST_F(Tarifs, RangeesAvantArticleSansGamme)
{
    Ecrire(QStringLiteral("INSERT INTO GAMMES (CODE) VALUES ('TAILLE')"));
    TxExceptionTarif e;
    e.Vider();
    e.IdArticle = FArticle;
    e.Portee = QStringLiteral("TOUS");
    e.Regles.Prix = Monnaie(20);
    const int32_t sansGamme = TxTarifs::EnregistrerException(e);
    // Clearing the id makes the next save create a new exception instead of changing the previous
    // one. The other fields stay, so the third exception has both range lines, 4 and 5.
    e.Id = 0;
    e.IdLigneGamme1 = 4;
    const int32_t une = TxTarifs::EnregistrerException(e);
    e.Id = 0;
    e.IdLigneGamme2 = 5;
    const int32_t deux = TxTarifs::EnregistrerException(e);
    TxDemandeTarif d = Demande();
    d.IdLigneGamme1 = 4;
    d.IdLigneGamme2 = 5;
    EXPECT_EQ(TxTarifs::Resoudre(d).IdApplique, deux);
    // With 4 and 6 the exception for 4 and 5 no longer fits, and the one for 4 alone takes over.
    // Without a first range line, the one with no range is left.
    d.IdLigneGamme2 = 6;
    EXPECT_EQ(TxTarifs::Resoudre(d).IdApplique, une);
    d.IdLigneGamme1 = 0;
    EXPECT_EQ(TxTarifs::Resoudre(d).IdApplique, sansGamme);
}

// Goes through tiers, prices with tax, then a dated discount, on the same article; the PRO line
// saved first is what the last step falls back on.
TEST_F(Tarifs, PaliersTtcRemiseEtDates)
{
    TxLigneTarif l = Ligne("NET_QTE", {{10, Monnaie(30)}, {50, Monnaie(25)}});
    const int32_t id = TxTarifs::Enregistrer(l);
    struct Cas {
        double Quantite;
        double Palier;
    };
    // A tier's number is its upper bound, included. 10.000004 still counts as 10, 11 moves on to
    // the tier of 50, and 200, above every bound, stays in that last tier.
    for (const Cas& c : {Cas{10, 10}, Cas{10.000004, 10}, Cas{11, 50}, Cas{200, 50}}) {
        const TxResultatTarif r = TxTarifs::Resoudre(Demande(c.Quantite));
        EXPECT_EQ(r.Palier, c.Palier) << c.Quantite;
        EXPECT_EQ(r.IdApplique, id);
    }
    EXPECT_EQ(TxTarifs::Resoudre(Demande(10)).Detail, QStringLiteral("Tarif Professionnels, palier 10"));

    TxLigneTarif comptoir = Ligne("UNIQUE");
    comptoir.TypeTarif = QStringLiteral("COMPTOIR");
    comptoir.Regles.Prix = Monnaie(120);
    TxTarifs::Enregistrer(comptoir);
    TxDemandeTarif d = Demande();
    d.TypeTarif = QStringLiteral("COMPTOIR");
    TxResultatTarif r = TxTarifs::Resoudre(d);
    // 120 with tax is 100 without it, the same ratio as 96 to 80. PrixHt is without tax even when
    // Ttc says that the tariff includes it.
    EXPECT_EQ(r.PrixHt, Monnaie(100));
    EXPECT_TRUE(r.Ttc);
    EXPECT_EQ(r.Detail, QStringLiteral("Tarif comptoir"));

    TxExceptionTarif e;
    e.Vider();
    e.IdArticle = FArticle;
    e.Portee = QStringLiteral("TOUS");
    e.Regles.Mode = QStringLiteral("REMISE");
    e.Regles.Remise = 10;
    // The end date is part of the validity: the exception applies on 31 March and no longer on 1
    // April.
    e.DateFin = DateHeure::Depuis(2025, 3, 31);
    TxTarifs::EnregistrerException(e);
    d = Demande();
    d.Date = DateHeure::Depuis(2025, 3, 31);
    r = TxTarifs::Resoudre(d);
    EXPECT_EQ(r.Origine, QStringLiteral("EXCEPTION"));
    // The discount applies to the base price of 80, not to the PRO line's 30, which the exception
    // sets aside.
    EXPECT_EQ(r.PrixHt, Monnaie(80));
    EXPECT_EQ(r.Remise, 10);
    EXPECT_EQ(r.Detail, QStringLiteral("Exception tous"));
    // Fixes the number of decimals, which the text depends on: 80 less 10 % is written as 72,00.
    TxPreferences::Ecrire(QStringLiteral("PRIX.DECIMALES"), QStringLiteral("2"));
    EXPECT_EQ(TxTarifs::TexteResultat(r), QStringLiteral("Prix 80,00 HT, remise 10 %, net 72,00 HT : Exception tous"));
    d.Date = DateHeure::Depuis(2025, 4, 1);
    EXPECT_EQ(TxTarifs::Resoudre(d).Origine, QStringLiteral("TARIF"));
}

class ListeExceptions : public Tarifs {
protected:
    // Reads one column of the list statement, in order of creation. Wrapping it as a subquery also
    // checks that the statement can be used that way and exposes ID_EXCEPTION.
    QStringList Lignes(const TxFiltreExceptions& f, const char* colonne)
    {
        QStringList r;
        auto q = Connexion().Requete(QStringLiteral("SELECT %1 FROM (%2) ORDER BY ID_EXCEPTION")
                                         .arg(QLatin1String(colonne), TxTarifs::SqlExceptions(f)));
        for (bool l = q->Ouvrir(); l; l = q->Suivant())
            r << q->Champ(0).Texte();
        return r;
    }
};

// Saves three exceptions from one object: a current one, one that ended in 2025, and one that
// starts in ten days for the client. They cover three ways of writing the condition, the dates and
// the state.
TEST_F(ListeExceptions, TextesDeLaListe)
{
    TxExceptionTarif e;
    e.Vider();
    e.IdArticle = FArticle;
    e.Portee = QStringLiteral("TOUS");
    e.Regles.Mode = QStringLiteral("NET_QTE");
    e.Regles.Paliers = {{1, Monnaie(3)}, {5, Monnaie(2)}, {10, Monnaie(1)}};
    TxTarifs::EnregistrerException(e);
    e.Id = 0;
    e.Regles.Mode = QStringLiteral("UNIQUE");
    // Without a fixed price, the coefficient is what the condition text must describe.
    e.Regles.PrixFixe = false;
    e.Regles.Coefficient = 1.5;
    e.DateDebut = DateHeure::Depuis(2025, 3, 1);
    e.DateFin = DateHeure::Depuis(2025, 3, 31);
    TxTarifs::EnregistrerException(e);
    e.Id = 0;
    e.Regles.Mode = QStringLiteral("REMISE");
    e.Regles.Remise = 10;
    e.Regles.Coefficient = 0;
    // Counted from today so that the exception is still to come whenever the test runs, hence the
    // expected text built from the same date.
    e.DateDebut = DateHeure::Aujourdhui() + 10;
    e.DateFin = DateHeure();
    e.IdTiers = FClient;
    e.Portee = QStringLiteral("CLIENT");
    TxTarifs::EnregistrerException(e);

    TxFiltreExceptions f;
    f.Vider();
    // Turns off the filter on state, which would otherwise hide the expired exception.
    f.Etat = QStringLiteral("TOUT");
    EXPECT_EQ(Lignes(f, "CONDITION_TARIF"),
              (QStringList{QStringLiteral("Prix nets par quantité, 3 paliers"), QStringLiteral("Coefficient 1,5"),
                           QStringLiteral("Remise 10 %")}));
    EXPECT_EQ(Lignes(f, "VALIDITE"), (QStringList{QStringLiteral("Toujours"), QStringLiteral("Du 01/03/2025 au 31/03/2025"),
                                                  QStringLiteral("À partir du %1").arg(e.DateDebut.VersDate().toString(
                                                      QStringLiteral("dd/MM/yyyy")))}));
    EXPECT_EQ(Lignes(f, "ETAT"), (QStringList{QStringLiteral("En cours"), QStringLiteral("Échue"), QStringLiteral("À venir")}));
    // The default filter keeps current and future ones.
    f.Vider();
    EXPECT_EQ(Lignes(f, "ETAT"), (QStringList{QStringLiteral("En cours"), QStringLiteral("À venir")}));
    f.IdTiers = FClient;
    EXPECT_EQ(Lignes(f, "POUR_QUI"), QStringList{QStringLiteral("Client DUPONT - Jean Dupont")});
    // Adds what applies to the client without naming him, here the current exception for
    // everybody. The expired one stays hidden, so the count is 2 and not 3.
    f.AvecCeQuiSApplique = true;
    EXPECT_EQ(Lignes(f, "POUR_QUI").size(), 2);
}

// Translated texts end up inside SQL literals. This translation has a colon, a question mark,
// braces and an apostrophe, characters that could be taken for parameters or end the literal too
// early.
TEST_F(ListeExceptions, FragmentTraduitAvecDeuxPoints)
{
    QTemporaryDir dossier;
    ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("lang")));
    TxLangue::DefinirDossier(dossier.filePath(QStringLiteral("lang")));
    // The file name is added straight after Dossier(), so that path has to end with a separator,
    // even though the folder was given without one.
    QFile fichier(TxLangue::Dossier() + QStringLiteral("en.json"));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.write(R"({"Toujours": "Always: {open}?", "Client ": "Customer's "})");
    // Closed before loading, so that the content is really on disk when it is read.
    fichier.close();
    TxLangue::Charger(QStringLiteral("en"));
    TxFiltreExceptions f;
    f.Vider();
    const QString sql = TxTarifs::SqlExceptions(f);
    TxExceptionTarif e;
    e.Vider();
    e.IdArticle = FArticle;
    e.IdTiers = FClient;
    TxTarifs::EnregistrerException(e);
    // Both lists are read before French returns, because Lignes builds its statement in the
    // current language.
    const QStringList validite = Lignes(f, "VALIDITE");
    const QStringList pourQui = Lignes(f, "POUR_QUI");
    // Put back before the checks; the language and its folder would otherwise carry over to the
    // tests that follow.
    TxLangue::Charger(QStringLiteral("fr"));
    TxLangue::DefinirDossier(QString());
    // 58 is the ASCII code of the colon: the statement must build that character rather than
    // contain it, and the result must still show the text whole.
    EXPECT_NE(sql.indexOf(QStringLiteral("ASCII_CHAR(58)")), -1);
    EXPECT_EQ(sql.indexOf(QStringLiteral("Always:")), -1);
    EXPECT_EQ(validite, QStringList{QStringLiteral("Always: {open}?")});
    EXPECT_EQ(pourQui, QStringList{QStringLiteral("Customer's DUPONT - Jean Dupont")});
}

} // namespace

namespace {

// Checks the price arithmetic on its own. Besides the price, PrixPourQuantite returns a discount
// and the bound of the tier used, both 0 when they do not apply.
TEST(ReglesTarif, PrixSelonLeMode)
{
    struct Cas {
        const char* Mode;
        bool Fixe;
        double Quantite;
        const char* Prix;
        double Remise;
        double Borne;
    };
    // Bounds 10 and 130 fit both a quantity and an amount, so the same tiers show which of the two
    // a mode compares.
    const QVector<TxPalierTarif> paliers = {{10, M("1.5")}, {130, M("20")}};
    const Cas cas[] = {
        {"COEF_QTE", false, 4, "15", 0, 10},      // cost 10 x the tier's 1.5
        {"REMISE_MT", true, 3, "40", 20, 130},    // 3 x 40 = 120, under the second bound
        {"REMISE_QTE", true, 200, "40", 20, 130}, // above every bound: the last tier
        {"REMISE", true, 1, "40", 7.5, 0},
        {"INCONNU", true, 1, "40", 0, 0},
    };
    // Each case carries a price of 40, a coefficient of 2, a discount of 7.5 and the tiers, so a
    // mode that picked the wrong one would give another result. An unknown mode keeps the price of
    // 40 and ignores discount and tiers.
    for (const Cas& c : cas) {
        TxReglesTarif r;
        r.Vider();
        r.Mode = QString::fromLatin1(c.Mode);
        r.PrixFixe = c.Fixe;
        r.Prix = Monnaie(40);
        r.Coefficient = 2;
        r.Remise = 7.5;
        r.Paliers = paliers;
        // Started at -1 to prove that both outputs are written, even when the answer is 0.
        double remise = -1, borne = -1;
        EXPECT_EQ(r.PrixPourQuantite(c.Quantite, Monnaie(10), remise, borne), M(c.Prix)) << c.Mode;
        EXPECT_EQ(remise, c.Remise) << c.Mode;
        EXPECT_EQ(borne, c.Borne) << c.Mode;
    }
    TxReglesTarif r;
    r.Vider();
    // There are no tiers this time, so this mode uses the plain coefficient.
    r.Mode = QStringLiteral("COEF_QTE");
    double remise = 0, borne = 0;
    // Exact halves of a ten-thousandth go to the even one.
    r.Coefficient = 0.03125;
    // 0.03125 lies halfway between 0.0312 and 0.0313 and goes to the even 0.0312; 0.09375 goes up
    // to 0.0938 by the same rule. Both are exact in binary, so no rounding error decides.
    EXPECT_EQ(r.PrixPourQuantite(1, Monnaie(1), remise, borne), M("0.0312"));
    r.Coefficient = 0.09375;
    EXPECT_EQ(r.PrixPourQuantite(1, Monnaie(1), remise, borne), M("0.0938"));
}

// Checks the combinations of two ranges, then the list of an article's exceptions with and without
// those of its family.
TEST_F(Tarifs, CombinaisonsEtExceptionsDeLaFamille)
{
    Ecrire(QStringLiteral("INSERT INTO GAMMES (CODE) VALUES ('TAILLE')"));
    Ecrire(QStringLiteral("INSERT INTO GAMMES (CODE) VALUES ('COULEUR')"));
    const int32_t g1 = Compte(QStringLiteral("SELECT ID_GAMME FROM GAMMES WHERE CODE = 'TAILLE'"));
    const int32_t g2 = Compte(QStringLiteral("SELECT ID_GAMME FROM GAMMES WHERE CODE = 'COULEUR'"));
    for (const char* t : {"S", "M", "L"})
        Ecrire(QStringLiteral("INSERT INTO GAMMES_LIGNES (ID_GAMME, CODE, NOM) VALUES (?, ?, ?)"),
               {g1, QString::fromLatin1(t), QStringLiteral("Taille ") + QString::fromLatin1(t)});
    // These lines have a code but no name, unlike the sizes, to see what the labels do without
    // one.
    for (const char* c : {"R", "V"})
        Ecrire(QStringLiteral("INSERT INTO GAMMES_LIGNES (ID_GAMME, CODE) VALUES (?, ?)"), {g2, QString::fromLatin1(c)});
    Ecrire(QStringLiteral("UPDATE ARTICLES SET ID_GAMME_1 = ?, ID_GAMME_2 = ? WHERE ID_ARTICLE = ?"), {g1, g2, FArticle});
    const QVector<TxCombinaisonGamme> c = TxTarifs::CombinaisonsGamme(FArticle);
    // 3 sizes x 2 colours. The second entry is L with V, so the list does not follow the order of
    // insertion, where S came first.
    ASSERT_EQ(c.size(), 6);
    EXPECT_EQ(c[1].Libelle, QStringLiteral("Taille L / V"));
    // Given the same pair, this function leaves the unnamed line blank, while the list above shows
    // its code.
    EXPECT_EQ(TxTarifs::LibelleGammes(c[1].Id1, c[1].Id2), QStringLiteral("Taille L / "));

    // Created before the article's own exception, yet listed after it: the article's own come
    // first.
    const int32_t famille = Exception("TOUS", Monnaie(5), 0, "PNEUS");
    const int32_t propre = Exception("TOUS", Monnaie(6), FArticle);
    const QVector<TxExceptionTarif> l = TxTarifs::ExceptionsArticle(FArticle, true);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].Id, propre);
    EXPECT_EQ(l[1].Id, famille);
    EXPECT_EQ(TxTarifs::ExceptionsArticle(FArticle, false).size(), 1);
    // A quantity of 0 becomes 1 and an empty date becomes today.
    const TxDemandeTarif d = TxTarifs::DemandePourClient(FClient, FArticle, 0, DateHeure());
    EXPECT_EQ(d.Quantite, 1);
    EXPECT_EQ(d.Date, DateHeure::Aujourdhui());
}

} // namespace
