/*
 * Derives a list screen whose answers to the base class come from a settings struct. A test
 * changes the shared settings first and creates the screen next: the constructor takes a copy, so
 * later changes do not reach a screen already built. The SQL and the columns are fixed, while the
 * form, the gender of the noun, the extra button and the deletion follow that copy. Deleted keys
 * and column definitions are recorded for the tests to check.
 */
#pragma once
// A list screen over the generated customers, with the knobs the tests of
// the list screens turn: with or without a record form, feminine noun,
// an action button of its own, a deletion that records or raises.
#include "core/Connexion.h"
#include "tests/ui/lists/support/ClientsEssai.h"
#include "ui/lists/ActifEnMasse.h"
#include "ui/lists/Fichier.h"
#include "ui/lists/Grille.h"

#include <QStringList>

namespace zov::test {

struct TxReglagesListeEssai {
    bool AvecFiche = true;
    bool Feminin = false;
    bool AvecAction = false; // an ACTION1 button among the actions
    QString CleFiche = QStringLiteral("TIERS.CLIENTS.FICHE");
    QString ErreurSuppression; // raised by the deletion when not empty
    bool MenuActif = false;
    bool AvecVuesActifs = false;
};

inline TxReglagesListeEssai& ReglagesListeEssai()
{
    // One object for the whole program, even when several sources include this header. It outlives
    // a test, so a fixture has to reset it, as EcranListeEssai does in its SetUp.
    static TxReglagesListeEssai r;
    return r;
}

class TxListeClientsEssai : public TxVueFichier {
public:
    explicit TxListeClientsEssai(QWidget* parent = nullptr) : TxVueFichier(parent), FReglages(ReglagesListeEssai())
    {
        SetTitre(QStringLiteral("Clients"));
        // Called from this body, once FReglages is filled: during the base constructor a virtual
        // call would not reach the overrides below.
        Construire();
        if (FReglages.MenuActif)
            MenuActif = TxMenuActif::Brancher(this, Grille(), caClients, QStringLiteral("TIERS.CLIENTS"));
    }
    void Activer() override
    {
        // The base activates first; the views are then created on its key, source and grid.
        TxVueFichier::Activer();
        if (FReglages.AvecVuesActifs)
            xCreerVuesActifs(Cle(), Source(), Grille(), true);
    }
    QStringList Supprimees;
    int Definitions = 0;
    TxMenuActif* MenuActif = nullptr;

protected:
    QString SqlListe() override
    {
        // The amount is derived from the key, so it is the same at each run: key 3 gives 23757 /
        // 100 = 237.57, key 32 gives 253408 modulo 250000 = 3408, so 34.08. The address test sits
        // in the join and not in WHERE, so a customer without a main billing address stays in the
        // list with an empty name and town.
        return QStringLiteral(
            "SELECT T.ID_TIERS, T.CODE, A.NOM, A.VILLE, A.CODE_POSTAL, CAST(T.CREE_LE AS DATE) AS CREE_LE, "
            "CAST(MOD(T.ID_TIERS * 7919, 250000) / 100.0 AS NUMERIC(18, 2)) AS ENCOURS, T.ACTIF "
            "FROM TIERS T LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS "
            "AND A.FACTURATION_PRINCIPALE IS TRUE WHERE T.TYPE_TIERS = 'CLIENT'");
    }
    QString ChampCle() override { return QStringLiteral("ID_TIERS"); }
    QString CleFiche() override { return FReglages.CleFiche; }
    void DefinirColonnes() override
    {
        ++Definitions;
        // Emptied first, so that a second definition does not double the columns.
        Source()->ViderColonnes();
        AjouterColonne(QStringLiteral("CODE"), QStringLiteral("Code"), tcTexte, 90, true, true);
        AjouterColonne(QStringLiteral("NOM"), QStringLiteral("Nom"), tcTexte, 220);
        AjouterColonne(QStringLiteral("VILLE"), QStringLiteral("Ville"), tcTexte, 140);
        AjouterColonne(QStringLiteral("CODE_POSTAL"), QStringLiteral("Code postal"), tcTexte, 90);
        AjouterColonne(QStringLiteral("CREE_LE"), QStringLiteral("Créé le"), tcDate, 100);
        AjouterColonne(QStringLiteral("ENCOURS"), QStringLiteral("Encours"), tcMontant, 110)->Totalisable = true;
        AjouterColonne(QStringLiteral("ACTIF"), QStringLiteral("Actif"), tcBooleen, 60);
    }
    bool AvecFiche() override { return FReglages.AvecFiche; }
    bool Feminin() override { return FReglages.Feminin; }
    QString NomSingulier() override { return FReglages.Feminin ? QStringLiteral("fiche") : QStringLiteral("client"); }
    QString NomPluriel() override { return FReglages.Feminin ? QStringLiteral("fiches") : QStringLiteral("clients"); }
    void AjouterBoutonsActions() override
    {
        if (FReglages.AvecAction)
            AjouterBouton(QStringLiteral("ACTION1"), QStringLiteral("Relancer"), 0xE715, TxGenreBouton::gbSecondaire);
    }
    bool SupprimerCle(const QString& cle) override
    {
        // Raised before the key is recorded: Supprimees holds only the deletions that went
        // through.
        if (!FReglages.ErreurSuppression.isEmpty())
            throw EZov(FReglages.ErreurSuppression);
        Supprimees << cle;
        return true;
    }

private:
    TxReglagesListeEssai FReglages;
};

} // namespace zov::test
