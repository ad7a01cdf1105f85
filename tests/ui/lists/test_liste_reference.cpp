// The list of a reference table built from its description alone, on
// generated customers: the standard layout it lays (its own rules, then the
// greyed rows and cells, the frozen columns), the key of a row, and the
// delete through its service, refused, failed or done.
#include "core/Echecs.h"
#include "core/Types.h"
#include "tests/support/Attente.h"
#include "tests/ui/lists/support/EcranListeEssai.h"
#include "ui/lists/ListeReference.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace zov;
using namespace zov::test;

namespace {

// The delete reached as the list's button does after its question.
class TxListeReferenceEssai : public TxVueListeReference {
public:
    using TxVueListeReference::TxVueListeReference;
    using TxVueListeReference::SupprimerCle;
};

// A fresh description on each call, so a test can alter its own without touching another's.
TxListeReference Clients()
{
    TxListeReference d{.Titre = QStringLiteral("Clients"), .CleFiche = QStringLiteral("TIERS.CLIENTS.FICHE"),
                       .ChampCle = QStringLiteral("ID_TIERS"), .Singulier = QStringLiteral("client"),
                       .Pluriel = QStringLiteral("clients")};
    // The left join keeps customers that have no main billing address; their name and town are
    // then null. ID_TIERS is selected for the key although no column shows it.
    d.Sql = [] {
        return QStringLiteral("SELECT T.ID_TIERS, T.CODE, A.NOM, A.VILLE, T.ACTIF FROM TIERS T LEFT JOIN TIERS_ADRESSES A "
                              "ON A.ID_TIERS = T.ID_TIERS AND A.FACTURATION_PRINCIPALE IS TRUE WHERE T.TYPE_TIERS = 'CLIENT'");
    };
    d.Colonnes = {{QStringLiteral("CODE"), QStringLiteral("Code"), tcTexte, 90, true},
                  {QStringLiteral("NOM"), QStringLiteral("Nom"), tcTexte, 220},
                  {QStringLiteral("VILLE"), QStringLiteral("Ville"), tcTexte, 140},
                  {QStringLiteral("ACTIF"), QStringLiteral("Actif"), tcBooleen, 60}};
    return d;
}

class ListeReference : public EcranListeEssai {
protected:
    TxListeReferenceEssai* Montrer(TxListeReference d)
    {
        // The window is built here and not in the fixture's set-up, so a test can show several
        // lists one after the other.
        Fenetre = std::make_unique<TxFenetreEssai>(1200, 600);
        auto* v = new TxListeReferenceEssai(std::move(d));
        v->SetCle(QStringLiteral("TIERS.CLIENTS"));
        Fenetre->Montrer(v);
        v->Activer();
        // The read goes on in the background, so the rows can be used only once it has ended and
        // the grid's timer has stopped. EXPECT is used because ASSERT cannot stand in a function
        // that returns a value.
        EXPECT_TRUE(Attendre([v] { return !v->Grille()->LectureEnCours() && !v->Grille()->MinuterieActive(); }, 20000));
        return v;
    }
};

TEST_F(ListeReference, DispositionDecrite)
{
    CreerClientsEssai(14);
    TxListeReference d = Clients();
    d.Tri = {{QStringLiteral("NOM"), stDecroissant}};
    // The rules are given as a function that adds to the list it receives, so the greyed entries
    // can join the same list after them.
    d.Regles = [](TxListeReglesCouleur& regles) {
        regles.push_back(RegleEssai(QStringLiteral("VILLE"), orVide, QString(), 0x002828C9, int32_t(clNone), true,
                                    crCellule));
    };
    // Without the third value the whole row is greyed; with true, only the cell that holds the
    // value.
    d.Grisages = {{QStringLiteral("ACTIF"), QStringLiteral("Non")}, {QStringLiteral("VILLE"), QStringLiteral("Lyon"), true}};
    d.ColonnesFigees = 2;
    TxListeReferenceEssai* v = Montrer(d);
    const TxListeReglesCouleur& r = v->Disposition()->Regles();
    // One rule of the list plus two greyed entries. It stops the test here because the lines below
    // index the three.
    ASSERT_EQ(r.size(), 3u);
    // The list's own rules first, then the greyed row, then the greyed cell.
    EXPECT_EQ(r[0]->Colonne, QStringLiteral("VILLE"));
    EXPECT_EQ(r[0]->Operateur, orVide);
    EXPECT_EQ(r[1]->Colonne, QStringLiteral("ACTIF"));
    EXPECT_EQ(r[1]->Cible, crLigne);
    EXPECT_EQ(r[1]->Texte, int32_t(Couleurs().TexteFaible));
    EXPECT_EQ(r[2]->Valeur, QStringLiteral("Lyon"));
    EXPECT_EQ(r[2]->Cible, crCellule);
    EXPECT_EQ(r[2]->Texte, int32_t(Couleurs().TexteFaible));
    EXPECT_EQ(v->Disposition()->Options.ColonnesFigees, 2);
    ASSERT_GT(v->Source()->NbLignes(), 1);
    EXPECT_GE(v->Source()->Valeur(0, QStringLiteral("NOM")), v->Source()->Valeur(1, QStringLiteral("NOM")));
    // The source's key; with ChampCle on the code, the code the row shows, trimmed.
    EXPECT_EQ(v->CleDeLigne(0), v->Source()->Cle(0));
    // Assigning a new window would build it before destroying the old one; the reset makes the
    // first go before the second is created. The first list's pointers are not used past this
    // point.
    Fenetre.reset();

    d = Clients();
    d.ChampCle = QStringLiteral("CODE");
    v = Montrer(d);
    // A description without rules or greyed entries leaves the layout without any rule, and an
    // unset number of frozen columns falls back to the default.
    EXPECT_TRUE(v->Disposition()->Regles().empty());
    EXPECT_EQ(v->Disposition()->Options.ColonnesFigees, TxOptionsListe::Defaut().ColonnesFigees);
    ASSERT_GT(v->Source()->NbLignes(), 0);
    EXPECT_EQ(v->CleDeLigne(0), Rogner(v->Source()->Valeur(0, QStringLiteral("CODE"))));
    EXPECT_TRUE(v->CleDeLigne(0).startsWith(u'C'));
}

TEST_F(ListeReference, SuppressionParLeService)
{
    // Each case sets the description's two switches, the key and the service's answer, then what
    // must come of it: the value returned, the key really deleted, a message box, or an exception
    // passed on to the caller.
    const struct {
        const char* Cas;
        bool Rognee, AlerterEchec;
        const char* Cle;
        const char* Refus;
        bool Echec;
        bool Rend;
        const char* Supprime; // nullptr: the service deletes nothing
        bool Boite;
        bool Lance;
    } cas[] = {
        {"rognée", true, true, "  C7 ", "", false, true, "C7", false, false},
        {"vide", true, true, "   ", "", false, false, nullptr, false, false},
        {"telle quelle", false, true, " C7", "", false, true, " C7", false, false},
        {"refusée", false, true, "C7", "Ce client est employé.", false, false, nullptr, true, false},
        {"échec dit", false, true, "C7", "", true, false, nullptr, true, false},
        {"échec rendu", false, false, "C7", "", true, false, nullptr, false, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Cas);
        QStringList demandes, supprimes;
        TxListeReference d = Clients();
        d.CleRognee = c.Rognee;
        d.AlerterEchec = c.AlerterEchec;
        // An empty text means no objection; anything else stops the delete before Supprimer is
        // reached, as the refused case shows with nothing deleted.
        d.Service.Refus = [&](const QString& code) {
            demandes << code;
            return QString::fromUtf8(c.Refus);
        };
        // It throws before recording, so a failed delete leaves the list of deleted keys empty.
        d.Service.Supprimer = [&](const QString& code) {
            if (c.Echec)
                throw EZov(QStringLiteral("La base refuse."));
            supprimes << code;
        };
        // The boxes are gathered in one list shared by the cases, so it is emptied for each.
        Boites.clear();
        // The view has no window and reads no row: the key is handed straight to SupprimerCle.
        TxListeReferenceEssai v(d);
        bool rendu = false;
        // With AlerterEchec false the service's exception must come out unchanged and no box may
        // open. With it true the same failure gives one box and false.
        if (c.Lance)
            EXPECT_THROW(v.SupprimerCle(QString::fromUtf8(c.Cle)), EZov);
        else
            rendu = v.SupprimerCle(QString::fromUtf8(c.Cle));
        EXPECT_EQ(rendu, c.Rend);
        EXPECT_EQ(supprimes, c.Supprime ? QStringList{QString::fromUtf8(c.Supprime)} : QStringList());
        // A row without a code asks nothing of the service.
        EXPECT_EQ(demandes.isEmpty(), c.Rognee && Rogner(QString::fromUtf8(c.Cle)).isEmpty());
        // Stops the case before Boites[0] is read from an empty list.
        ASSERT_EQ(Boites.size(), c.Boite ? 1 : 0);
        if (c.Boite)
            // A failure named after its action goes on in lower case.
            EXPECT_TRUE(Boites[0].contains(*c.Refus ? PhraseAvecRaison(QString(), TxPhrase::DuProgramme(QString::fromUtf8(c.Refus))).Texte()
                                                    : QStringLiteral(" : la base refuse.")))
                << Boites[0].toStdString();
    }
}

TEST(RefusSiPorte, NombreEtTexte)
{
    // The first function counts the uses of a code and the second words the refusal from that
    // number. PRIS gives 3 and so a text; LIBRE gives 0 and so an empty one, which lets the delete
    // go on.
    const auto refus = RefusSiPorte([](const QString& code) { return code == QLatin1String("PRIS") ? 3 : 0; },
                                    [](int32_t n) { return QStringLiteral("%1 fiches le portent.").arg(n); });
    EXPECT_EQ(refus(QStringLiteral("PRIS")), QStringLiteral("3 fiches le portent."));
    EXPECT_TRUE(refus(QStringLiteral("LIBRE")).isEmpty());
}

} // namespace
