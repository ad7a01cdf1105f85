// The event log and the assistant's usage log on their real lists: their
// order, filter and red rows, the detail box of a row, the month's totals.
#include "core/Connexion.h"
#include "core/Journal.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/Consommation.h"
#include "screens/29-settings/Journal.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>
#include <QDateTime>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Fills the event and exchange tables with rows of known dates, opens the real list screens on
// them and reads back order, colours, texts and boxes. Evenement writes through Ecrire, which
// returns the id of the new row; Ligne turns that id into a row of the list, so a test needn't
// know where it landed. Ouvrir must come after the rows are written, or the list has to be
// reloaded to see them. Background reading, the clock and the screen paths are global settings, so
// they are set around the tests.
class Journaux : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // Lists are read in the foreground, so their rows can be checked as soon as the screen is
        // open.
        LectureFondActive = false;
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        InstallerEcransParametres();
    }
    void TearDown() override
    {
        FFenetre.reset();
        // Some tests set these two hooks; they are cleared here so that the next test does not
        // inherit a fixed date or a short list of screens.
        TxVueConsommationIA::Horloge = nullptr;
        SurCheminsEcrans = nullptr;
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    // V is the screen class expected under the key. The window is replaced at each call and events
    // are run before returning, so the list can be read at once.
    template <class V> V* Ouvrir(const char* cle)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1200, 600);
        auto* v = dynamic_cast<V*>(TxRegistreVues::Classe(QString::fromLatin1(cle))(nullptr));
        EXPECT_NE(v, nullptr);
        v->SetCle(QString::fromLatin1(cle));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    static qint64 Ecrire(const QString& sql, const QVariantList& p)
    {
        qint64 id = 0;
        // The statement must give back an integer. Those with no useful id end in "RETURNING 0"
        // for that reason.
        Connexion().DansTransaction([&] { id = Connexion().ScalaireEntier(sql, p, 0); });
        return id;
    }
    static qint64 Evenement(const QDateTime& quand, const char* action, const QString& table, qint64 id,
                            const QString& detail)
    {
        // An empty table name and an id of 0 or less are stored as NULL, as for an event that
        // concerns no record.
        return Ecrire(QStringLiteral("INSERT INTO JOURNAL_AUDIT (HORODATAGE, ACTION, TABLE_CIBLE, ID_CIBLE, POSTE, DETAIL) "
                                     "VALUES (?, ?, ?, ?, 'POSTE-1', ?) RETURNING ID_JOURNAL"),
                      {quand, QString::fromLatin1(action), table.isEmpty() ? QVariant() : QVariant(table),
                       id > 0 ? QVariant(id) : QVariant(), detail});
    }
    static TColor TexteDeLigne(TxVueFichier* v, int ligne)
    {
        TColor fond = clNone, texte = clNone;
        bool gras = false;
        // The colours come back through the arguments; the text starts at clNone, so a row that
        // the style leaves alone doesn't read as red.
        v->Grille()->StyleLigne(ligne, ligne, fond, texte, gras);
        return texte;
    }
    static int Ligne(TxVueFichier* v, qint64 id)
    {
        // The result is -1 when the list doesn't hold that id, for instance because a filter
        // leaves it out.
        return v->Source()->IndexDeCle(QString::number(id));
    }
};

TEST_F(Journaux, LeJournalDesEvenements)
{
    // Dated tomorrow, these events come before whatever the setup may have written to the journal
    // today.
    const QDateTime demain = QDateTime::currentDateTime().addDays(1);
    // One character more than the detail column shows.
    const QString long_ = QString(301, u'x');
    const qint64 a = Evenement(demain, "SUPPR", QStringLiteral("TIERS"), 12, QStringLiteral("Ligne 1\nLigne 2\n"));
    const qint64 b = Evenement(demain, "CNX_ECHEC", QString(), 0, QStringLiteral("Mot de passe refusé"));
    const qint64 c = Evenement(demain.addSecs(-60), "MODIF", QStringLiteral("ARTICLES"), 5, long_);
    // Two years back from tomorrow is outside the filter of twelve months that the list opens
    // with.
    const qint64 vieux = Evenement(demain.addYears(-2), "CREATION", QStringLiteral("TIERS"), 3, QStringLiteral("Ancien"));
    auto* v = Ouvrir<TxVueJournal>("ADMIN.JOURNAL");
    EXPECT_EQ(v->TitreOnglet(), QStringLiteral("Journal des événements"));
    EXPECT_FALSE(v->ABouton(QStringLiteral("SUPPRIMER")));
    // Newest first; of one instant, the later written first.
    ASSERT_GE(v->Source()->NbLignes(), 3);
    // a and b share one instant and b was written after a, so b comes first; c is a minute older
    // and comes third.
    EXPECT_EQ(v->Source()->Cle(0), QString::number(b));
    EXPECT_EQ(v->Source()->Cle(1), QString::number(a));
    EXPECT_EQ(v->Source()->Cle(2), QString::number(c));
    EXPECT_EQ(v->Source()->Colonne(QStringLiteral("QUAND"))->Filtre, QStringLiteral("12 mois"));
    EXPECT_EQ(Ligne(v, vieux), -1);
    // Deletions and refused connections in red, the rest not.
    EXPECT_EQ(TexteDeLigne(v, 0), Couleurs().Danger);
    EXPECT_EQ(TexteDeLigne(v, 1), Couleurs().Danger);
    EXPECT_NE(TexteDeLigne(v, 2), Couleurs().Danger);
    // The detail column: cut and on one line.
    EXPECT_EQ(v->Source()->Valeur(1, QStringLiteral("RESUME")), QStringLiteral("Ligne 1 ; Ligne 2"));
    // The 301 characters are cut to 300 and no ellipsis is added.
    EXPECT_EQ(v->Source()->Valeur(2, QStringLiteral("RESUME")), QString(300, u'x'));
    EXPECT_EQ(v->Source()->Valeur(1, QStringLiteral("ACTION_LIB")), QStringLiteral("Suppression"));

    // The boxes: whole detail; no table and no "#" for a refused connection.
    TxBoites boites;
    // Row 1 is opened before row 0, so the first box is the deletion and the second the refused
    // connection.
    v->OuvrirSansFiche(1);
    v->OuvrirSansFiche(0);
    v->OuvrirSansFiche(2);
    ASSERT_EQ(boites.Vues.size(), 3u);
    const QString jour = demain.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    EXPECT_EQ(boites.Vues[0].Titre, QStringLiteral("Détail de l'événement"));
    // What the workstation claimed, then what the engine saw of the connection.
    TxEvenementJournal ea, eb;
    // What the engine reports depends on where the test runs, so that part of the expected text is
    // read from the event itself; just its wording for the embedded engine is checked.
    ASSERT_TRUE(LireEvenementJournal(a, ea));
    ASSERT_TRUE(LireEvenementJournal(b, eb));
    EXPECT_TRUE(ea.ConnexionLisible().contains(QStringLiteral("sur le poste du dossier (moteur embarqué)")))
        << qPrintable(ea.ConnexionLisible());
    // No user is stored, so nothing follows the dash after the date. The line feed that ended the
    // stored detail is gone, the one between its two lines is kept.
    EXPECT_EQ(boites.Vues[0].Texte, jour + QStringLiteral("  -  \r\nSuppression  TIERS  #12\r\nPoste déclaré : POSTE-1\r\n")
                                        + ea.ConnexionLisible() + QStringLiteral("\r\n\r\nLigne 1\nLigne 2"));
    EXPECT_EQ(boites.Vues[1].Texte, jour + QStringLiteral("  -  \r\nConnexion refusée    \r\nPoste déclaré : POSTE-1\r\n")
                                        + eb.ConnexionLisible() + QStringLiteral("\r\n\r\nMot de passe refusé"));
    EXPECT_TRUE(boites.Vues[2].Texte.endsWith(long_));

    // Without the twelve months' filter the older event shows.
    v->Source()->Colonne(QStringLiteral("QUAND"))->Filtre.clear();
    // Changing the filter is followed by a new reading, which brings in the event of two years
    // ago.
    v->Source()->Recharger();
    EXPECT_GE(Ligne(v, vieux), 0);
    // A row gone meanwhile opens nothing.
    Ecrire(QStringLiteral("DELETE FROM JOURNAL_AUDIT WHERE ID_JOURNAL = ? RETURNING 0"), {b});
    boites.Vues.clear();
    // The list has not been reloaded and still shows b on row 0; the box reads the event again,
    // finds nothing and doesn't open.
    v->OuvrirSansFiche(0);
    EXPECT_TRUE(boites.Vues.empty());
}

// The keys come from the journal alone (no user, record name or detail
// read for them), in the same order as the whole statement gives them,
// with a filter or a sort on a light column or on a computed one.
TEST_F(Journaux, LesClesSeLisentSurLeJournalSeul)
{
    const QDateTime maintenant = QDateTime::currentDateTime();
    // Twelve events share five instants, for example 0, 5 and 10 the first one, so the order also
    // rests on the rule that settles ties. Every third event is a deletion, which gives the sort
    // by action two groups.
    for (int i = 0; i < 12; ++i)
        Evenement(maintenant.addSecs(-60 * (i % 5)), i % 3 ? "MODIF" : "SUPPR", QStringLiteral("TIERS"), i + 1,
                  QStringLiteral("Ligne %1").arg(i));
    auto* v = Ouvrir<TxVueJournal>("ADMIN.JOURNAL");
    TxSourceListe* s = v->Source();
    // The keys as the list holds them, in display order.
    const auto cles = [&] {
        QStringList l;
        for (int i = 0; i < s->NbLignes(); ++i)
            l << s->Cle(i);
        return l;
    };
    // The reference order: the whole statement as a subquery, under the same filter and sort
    // clauses. ClauseWhere fills the values in the order of its placeholders, so they must be
    // bound before the query is opened.
    const auto attendues = [&] {
        QVariantList valeurs;
        const QString where = s->ClauseWhere(valeurs);
        auto q = Connexion().Requete(QStringLiteral("SELECT ID_JOURNAL FROM (%1) X%2%3").arg(s->SqlBase(), where, s->ClauseOrderBy()));
        q->LierPositions(valeurs);
        QStringList l;
        // Ouvrir tells whether there is a first row and Suivant whether there is another, so an
        // empty result gives an empty list.
        for (bool ligne = q->Ouvrir(); ligne; ligne = q->Suivant())
            l << q->Champ(0).Texte();
        return l;
    };
    QVariantList valeurs;
    const QString requete = s->RequeteCles(valeurs);
    // Neither the users' table nor the detail column may appear in the statement that reads the
    // keys.
    EXPECT_FALSE(requete.contains(QStringLiteral("UTILISATEURS"))) << requete.toStdString();
    EXPECT_FALSE(requete.contains(QStringLiteral("DETAIL"))) << requete.toStdString();
    // A lower limit, since the setup may have left events of its own; with the filter on TIERS
    // below, the count is exactly twelve.
    ASSERT_GE(cles().size(), 12);
    EXPECT_EQ(cles(), attendues());
    // A light column's filter, then a sort on a computed column.
    s->Colonne(QStringLiteral("TABLE_CIBLE"))->Filtre = QStringLiteral("TIERS");
    s->Recharger();
    EXPECT_EQ(cles().size(), 12);
    EXPECT_EQ(cles(), attendues());
    // The label of the action sorts first, so changes come before deletions, and the date from
    // newest to oldest within each.
    s->DefinirTri({{QStringLiteral("ACTION_LIB"), stCroissant}, {QStringLiteral("QUAND"), stDecroissant}});
    s->Recharger();
    // The label comes from a CASE expression, so its sort can't be done on the plain journal
    // columns; the order must still match the reference.
    EXPECT_TRUE(s->RequeteCles(valeurs).contains(QStringLiteral("CASE"))) << "a computed sort reads the whole statement";
    EXPECT_EQ(cles(), attendues());
}

// The record column says what a person reads: the kind of a document in
// words, the workshop state by its label, a setting by its label in the
// settings screen or in the screen that writes it, a right by the path of
// its screen, a counter and the other codes of the software by their label,
// any other name as stored.
TEST_F(Journaux, LesFichesSeNommentEnToutesLettres)
{
    // Just two screens have a path here, so a key such as ZZ.INCONNU shows what is displayed for a
    // screen that isn't found.
    SurCheminsEcrans = [] {
        return QVector<TxCodeLibelle>{{QStringLiteral("TIERS"), QStringLiteral("Tiers"), 0, QString()},
                                      {QStringLiteral("TIERS.CLIENTS"), QStringLiteral("Tiers  /  Clients"), 0, QString()}};
    };
    const QDateTime demain = QDateTime::currentDateTime().addDays(1);
    // The table decides how a name is read: MO is "Main-d'œuvre" under ARTICLES_RIVURA but stays
    // MO under TIERS, and FACCLI is translated for a counter or a sales document but not for a
    // document line. An unknown name comes back as stored. Where just the end is unknown, the
    // known part is still put into words, as in "Compteurs : année suivante de ZZZ". A document
    // kind with no number after it, "DEVCLI ", gives the word alone.
    const struct {
        const char* Table;
        const char* Stocke;
        const char* Lu;
    } cas[] = {
        {"PIECES_VENTE", "FACCLI FA-000007", "Facture FA-000007"},
        {"PIECES_VENTE", "CDECLI CC-000002", "Commande CC-000002"},
        {"PIECES_VENTE", "DEVCLI ", "Devis"},
        {"PIECES_ACHAT", "FACFOU FF-12", "Facture fournisseur FF-12"},
        {"PIECES_VENTE", "INCONNU X-1", "INCONNU X-1"},
        {"PIECES_VENTE_OR", "EN_COURS", "En cours"},
        {"PIECES_VENTE_LIGNES", "FACCLI", "FACCLI"},
        {"TIERS", "C001 Garage Martin", "C001 Garage Martin"},
        {"PARAMETRES", "AFFICHAGE.RECHERCHE_CHOIX_ARTICLES", "Zone de recherche du choix des articles"},
        {"PARAMETRES_UTILISATEURS", "AFFICHAGE.RECHERCHE_CHOIX_ARTICLES", "Zone de recherche du choix des articles"},
        {"PARAMETRES", "LISTE.VUES_ACTIFS.TIERS.CLIENTS", "Vues « Actifs » et « Inactifs » : Tiers  /  Clients"},
        {"PARAMETRES", "LISTE.VUES_ACTIFS.ZZ.INCONNU", "Vues « Actifs » et « Inactifs » : ZZ.INCONNU"},
        {"PARAMETRES", "COMPTA.COLLECTIF_CLIENTS", "Comptabilité : Collectif clients"},
        {"PARAMETRES", "COMPTA.LONGUEUR_TIERS", "Comptabilité : Longueur des comptes"},
        {"PARAMETRES", "COMPTA.AJOUT.VENTES.TIERS", "Comptabilité : Libellés des écritures"},
        {"PARAMETRES", "COMPTEURS.ANNEE.C.FACCLI", "Compteurs : année suivante de Facture"},
        {"PARAMETRES", "COMPTEURS.ANNEE.C.ZZZ", "Compteurs : année suivante de ZZZ"},
        {"PARAMETRES", "SECURITE.MDP_LONGUEUR_MIN", "Longueur minimale du mot de passe des utilisateurs"},
        {"PARAMETRES_UTILISATEURS", "ACCUEIL.PERIODE", "Accueil : période"},
        {"PARAMETRES", "ZZ.INCONNU", "ZZ.INCONNU"},
        {"DROITS", "TIERS.CLIENTS", "Tiers  /  Clients"},
        {"GROUPES_DROITS", "TIERS", "Tiers"},
        {"DROITS", "ZZ.INCONNU", "ZZ.INCONNU"},
        {"COMPTEURS", "DEVCLI", "Devis"},
        {"COMPTEURS", "ZZZ", "ZZZ"},
        {"ARTICLES_RIVURA", "MO", "Main-d'œuvre"},
        {"CONTROLES_TECHNIQUES", "CV", "Contre-visite"},
        {"VEHICULES_GARANTIES", "EXTENSION", "Extension de garantie"},
        {"TARIFS_EXCEPTIONS", "FAMILLE_CLIENT", "Famille de clients"},
        {"RELANCES_CONTROLE", "COURRIEL", "Relance du contrôle technique par courriel"},
        {"TIERS", "MO", "MO"},
    };
    // Kept in the order of the cases, so ids[i] is the journal row of cas[i].
    QVector<qint64> ids;
    for (const auto& c : cas)
        ids << Ecrire(QStringLiteral("INSERT INTO JOURNAL_AUDIT (HORODATAGE, ACTION, TABLE_CIBLE, ID_CIBLE, POSTE, "
                                     "LIBELLE_CIBLE) VALUES (?, 'MODIF', ?, 1, 'POSTE-1', ?) RETURNING ID_JOURNAL"),
                      {demain, QString::fromLatin1(c.Table), QString::fromUtf8(c.Stocke)});
    auto* v = Ouvrir<TxVueJournal>("ADMIN.JOURNAL");
    for (int i = 0; i < ids.size(); ++i) {
        // The events share one date, so each is looked for by its id and not by its place. The
        // check below stops the test before a missing row, -1, is used as an index.
        const int ligne = Ligne(v, ids[i]);
        ASSERT_GE(ligne, 0) << cas[i].Stocke;
        EXPECT_EQ(v->Source()->Valeur(ligne, QStringLiteral("FICHE")), QString::fromUtf8(cas[i].Lu)) << cas[i].Stocke;
    }
}

// The names the database's own journal writes, as the screens' writes leave
// them: a setting of another screen and a counter read by their label.
TEST_F(Journaux, UnReglageEtUnCompteurEcritsSeLisentParLeurLibelle)
{
    // From here on the tables themselves are written, not the journal: the events looked for below
    // are those these writes leave behind. The key is given in small letters and is still found
    // under its label.
    TxPreferences::Ecrire(QStringLiteral("compta.longueur_tiers"), QStringLiteral("9"));
    Ecrire(QStringLiteral("UPDATE COMPTEURS SET LONGUEUR = 7 WHERE CODE = 'FACCLI' RETURNING 0"), {});
    // The record's name is made from both numbers: 10 and 12.5 read "10 h : 12,5 %", with a
    // decimal comma and no useless zeros; 0.25 and 100 read "0,25 h : 100 %".
    Ecrire(QStringLiteral("INSERT INTO ABATTEMENTS_PEINTURE (HEURES_MIN, TAUX) VALUES (10, 12.5) RETURNING 0"), {});
    Ecrire(QStringLiteral("INSERT INTO ABATTEMENTS_PEINTURE (HEURES_MIN, TAUX) VALUES (0.25, 100) RETURNING 0"), {});
    auto* v = Ouvrir<TxVueJournal>("ADMIN.JOURNAL");
    // The place of these events in the list isn't known, so table and record name are gathered for
    // all the rows and searched as pairs. The whole list is printed if one is missing.
    QStringList lus;
    for (int i = 0; i < v->Source()->NbLignes(); ++i)
        lus << v->Source()->Valeur(i, QStringLiteral("TABLE_CIBLE")) + u'|'
                + v->Source()->Valeur(i, QStringLiteral("FICHE"));
    EXPECT_TRUE(lus.contains(QStringLiteral("PARAMETRES|Comptabilité : Longueur des comptes"))) << lus.join(u'\n').toStdString();
    EXPECT_TRUE(lus.contains(QStringLiteral("COMPTEURS|Facture"))) << lus.join(u'\n').toStdString();
    // a paint abatement's numbers as a person writes them
    EXPECT_TRUE(lus.contains(QStringLiteral("ABATTEMENTS_PEINTURE|10 h : 12,5 %"))) << lus.join(u'\n').toStdString();
    EXPECT_TRUE(lus.contains(QStringLiteral("ABATTEMENTS_PEINTURE|0,25 h : 100 %"))) << lus.join(u'\n').toStdString();
}

// Adds a writer of assistant exchanges to the journal fixture and reuses its session, window and
// row helpers.
class Consommation : public Journaux {
protected:
    // The question is stored with spaces around it to show that they are trimmed, and without a
    // user, which the totals show as "?". Empty searches are stored as NULL.
    static qint64 Echange(const QDateTime& quand, const char* resultat, const QString& reponse, const QString& recherches)
    {
        return Ecrire(QStringLiteral("INSERT INTO ASSISTANT_ECHANGES (DEMANDE_LE, ID_UTILISATEUR, POSTE, QUESTION, "
                                     "REPONSE, RECHERCHES, NB_RECHERCHES, QUESTIONS, MODELE, JETONS_ENTREE, JETONS_SORTIE, "
                                     "JETONS_CACHE, JETONS_CACHE_ECRIT, ISSUE, DUREE_MS) VALUES (?, NULL, 'POSTE-1', "
                                     "'  Combien de devis ?  ', ?, ?, 0, 1, 'modele-essai', 100, 50, 0, 0, ?, 900) "
                                     "RETURNING ID_ECHANGE"),
                      {quand, reponse, recherches.isEmpty() ? QVariant() : QVariant(recherches), QString::fromLatin1(resultat)});
    }
};

TEST_F(Consommation, LaListeEtLeDetail)
{
    // An hour ahead, so that these two exchanges come first in the list.
    const QDateTime maintenant = QDateTime::currentDateTime().addSecs(3600);
    // The two answers stand on either side of the display limit: 1500 characters are shown whole,
    // 1501 are cut.
    const qint64 ok = Echange(maintenant.addSecs(-10), "OK", QString(1500, u'r'), QString());
    const qint64 refus = Echange(maintenant, "REFUS", QString(1501, u'r'), QStringLiteral("devis 2026"));
    auto* v = Ouvrir<TxVueConsommationIA>("ADMIN.CONSOMMATION_IA");
    EXPECT_EQ(v->TitreOnglet(), QStringLiteral("Consommation de l'assistant"));
    // "Totaux du mois…" comes first in the toolbar.
    EXPECT_TRUE(v->ClesBarre().startsWith(QStringLiteral("TOTAUX"))) << v->ClesBarre().toStdString();
    ASSERT_GE(v->Source()->NbLignes(), 2);
    EXPECT_EQ(v->Source()->Cle(0), QString::number(refus));
    EXPECT_EQ(v->Source()->Cle(1), QString::number(ok));
    // A refused exchange is shown in red, a successful one is not.
    EXPECT_EQ(TexteDeLigne(v, 0), Couleurs().Danger);
    EXPECT_NE(TexteDeLigne(v, 1), Couleurs().Danger);
    EXPECT_EQ(v->Source()->Colonnes().size(), 14u);

    QString t;
    ASSERT_TRUE(TxVueConsommationIA::TexteEchange(refus, t));
    // The answer of 1501 characters is cut to 1500 and marked with an ellipsis; the searches
    // follow because this exchange has some.
    EXPECT_EQ(t, QStringLiteral("Question :\r\nCombien de devis ?\r\n\r\nRéponse :\r\n") + QString(1500, u'r')
                     + QStringLiteral("…\r\n\r\nRecherches :\r\ndevis 2026"));
    ASSERT_TRUE(TxVueConsommationIA::TexteEchange(ok, t));
    // At exactly 1500 characters nothing is cut, so the text ends with the answer, with no
    // ellipsis and no heading for searches.
    EXPECT_TRUE(t.endsWith(QString(1500, u'r')));
    EXPECT_FALSE(t.contains(QStringLiteral("Recherches :")));
    // The sum is greater than either id, so no exchange has it and the reading returns false.
    EXPECT_FALSE(TxVueConsommationIA::TexteEchange(ok + refus + 1000, t));
    TxBoites boites;
    v->OuvrirSansFiche(0);
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Titre, QStringLiteral("Détail de l'échange"));
}

TEST_F(Consommation, LesTotauxDuMois)
{
    // On the first day of a month: that single day; a month without exchange: two lines.
    TxVueConsommationIA::Horloge = [] { return QDate(2031, 3, 1); };
    auto* v = Ouvrir<TxVueConsommationIA>("ADMIN.CONSOMMATION_IA");
    TxBoites boites;
    // The period runs from the first of the month to the date of the clock, here the same day, so
    // both ends read 01/03/2031.
    v->Bouton(QStringLiteral("TOTAUX"))->Cliquer();
    ASSERT_EQ(boites.Vues.size(), 1u);
    EXPECT_EQ(boites.Vues[0].Titre, QStringLiteral("Totaux du mois"));
    const QString t = boites.Vues[0].Texte;
    EXPECT_TRUE(t.startsWith(QStringLiteral("Du 01/03/2031 au 01/03/2031 : 0 échanges, 0 décomptés"))) << t.toStdString();
    // The shares by user and by workstation are left out when there is no exchange to share out.
    EXPECT_FALSE(t.contains(QStringLiteral("Par utilisateur :")));
    EXPECT_FALSE(t.contains(QStringLiteral("Par poste :")));
    // An exchange of that day counts; one of the day before does not.
    Echange(QDateTime(QDate(2031, 3, 1), QTime(9, 0)), "OK", QStringLiteral("oui"), QString());
    // The last day of February 2031, just before the period starts, so the total must stay at 1.
    Echange(QDateTime(QDate(2031, 2, 28), QTime(9, 0)), "OK", QStringLiteral("oui"), QString());
    // The date is passed directly this time, without the clock or the button.
    const QString u = TxVueConsommationIA::TexteTotaux(QDate(2031, 3, 1));
    EXPECT_TRUE(u.startsWith(QStringLiteral("Du 01/03/2031 au 01/03/2031 : 1 échanges"))) << u.toStdString();
    // The exchange has no user, so it is counted under "?" and not left out of the breakdown.
    EXPECT_TRUE(u.contains(QStringLiteral("Par utilisateur :\r\n- ? : 1 échanges")));
}

} // namespace
