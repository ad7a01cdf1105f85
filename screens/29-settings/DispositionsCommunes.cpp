/*
 * Shows the published list layouts in a table whose rows mirror one array: the table asks for its
 * cells by row and column, and ticking the last column writes to the store. Lire refills that
 * array, and activation, the refresh button, an accepted tick and a confirmed deletion all end in
 * it. The rights are asked both when a control is offered and again when it acts.
 */
#include "screens/29-settings/DispositionsCommunes.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/forms/Tableau.h"

#include <algorithm>

namespace zov {

namespace {

// These indexes must follow the order of the columns given to DefinirColonnes; the cell callbacks
// know a column only by its number.
constexpr int ColEcran = 0, ColNom = 1, ColImposee = 2;

} // namespace

TxVueDispositionsCommunes::TxVueDispositionsCommunes(QWidget* parent) : TxVue(parent)
{
    SetTitre(Traduire("Dispositions communes"));
    FEtiIntro = new TZov_Etiquette(this);
    FEtiIntro->setObjectName(QStringLiteral("IntroDispositions"));
    FEtiIntro->SetRole(TxRoleTexte::rtFaible);
    FEtiIntro->SetMultiligne(true);
    FEtiIntro->SetTexte(Traduire("Les dispositions de liste publiées pour tous (menu de l'en-tête d'une liste, « Vues "
                          "enregistrées… », Publier). Une disposition imposée s'applique à l'ouverture de la liste à tous "
                          "ceux qui n'ont pas le droit « Dispositions communes », et leur ferme les colonnes et les vues "
                          "de cet écran ; tris et filtres du moment restent libres. Une seule imposée par écran."));

    FTab = new TZov_Tableau(this);
    FTab->setObjectName(QStringLiteral("TableauDispositions"));
    FTab->SetLignesLibres(false);
    FTab->SetMessageVide(Traduire("Aucune disposition commune. Dans une liste, « Vues enregistrées… » puis « Publier » rend "
                           "une vue commune à tous : elle apparaît ici."));
    FTab->DefinirColonnes({ColonneTableau(QStringLiteral("ECRAN"), Traduire("Écran"), 320, ceFige),
                           ColonneTableau(QStringLiteral("NOM"), Traduire("Disposition"), 260, ceFige),
                           ColonneTableau(QStringLiteral("IMPOSEE"), Traduire("Imposée à tous"), 130, ceCase)});
    FTab->OnLireCellule = [this](QObject*, int l, int c) { return LireCellule(l, c); };
    // The right is asked at each call, not stored, so the tick column follows it without the table
    // being built again.
    FTab->OnCelluleFigee = [](QObject*, int, int c) {
        return c != ColImposee || !TxDispositions::DroitCommunes(dModifier);
    };
    FTab->OnEcrireCellule = [this](QObject*, int l, int c, const QString& v, QString& message) {
        return EcrireCellule(l, c, v, message);
    };

    FBtSupprimer = new TZov_Bouton(this);
    FBtSupprimer->setObjectName(QStringLiteral("SupprimerDisposition"));
    FBtSupprimer->SetGenre(TxGenreBouton::gbDanger);
    FBtSupprimer->SetLibelle(Traduire("Supprimer"));
    FBtSupprimer->SetGlyphe(GlypheSupprimer);
    FBtSupprimer->OnClick = [this](QObject*) { Supprimer(); };
    FBtActualiser = new TZov_Bouton(this);
    FBtActualiser->setObjectName(QStringLiteral("ActualiserDispositions"));
    FBtActualiser->SetGenre(TxGenreBouton::gbSecondaire);
    FBtActualiser->SetLibelle(Traduire("Actualiser"));
    FBtActualiser->SetGlyphe(GlypheActualiser);
    FBtActualiser->OnClick = [this](QObject*) { Lire(); };
    // Stays off until Lire has found at least one layout and the right to delete.
    FBtSupprimer->setEnabled(false);
    Placer();
}

void TxVueDispositionsCommunes::Activer()
{
    TxVue::Activer();
    Lire();
}

void TxVueDispositionsCommunes::Lire()
{
    // Emptied before the read, so that a failure leaves an empty table and not the rows of an
    // earlier read.
    FEntrees.clear();
    try {
        FEntrees = TxDispositions::ListerCommunes();
    } catch (const std::exception& e) {
        FEntrees.clear();
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("dispositions communes"))));
    }
    FTab->SetNbLignes(int(FEntrees.size()));
    FTab->Rafraichir();
    // Any row is enough to enable the button, selected or not; Supprimer itself checks that there
    // is a current row.
    FBtSupprimer->setEnabled(!FEntrees.isEmpty() && TxDispositions::DroitCommunes(dSupprimer));
}

QString TxVueDispositionsCommunes::LireCellule(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FEntrees.size())
        return {};
    const TxEntreeDisposition& e = FEntrees[ligne];
    switch (colonne) {
    case ColEcran: {
        // Calling an empty std::function throws, so it is tested first. Without a path, the cell
        // shows the raw list key.
        const QString chemin = SurCheminEcran ? SurCheminEcran(e.CleListe) : QString();
        return chemin.isEmpty() ? e.CleListe : chemin;
    }
    case ColNom:
        return e.Nom;
    case ColImposee:
        // A ticked cell is "1" and an unticked one is empty. EcrireCellule also takes "0" as
        // unticked, and any other text as ticked.
        return e.Imposee ? QStringLiteral("1") : QString();
    default:
        return {};
    }
}

// True only once the store has taken the change. A refused cell or a cancelled confirmation
// returns false with `message` untouched; a failed write returns false with the error's text in
// it.
bool TxVueDispositionsCommunes::EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message)
{
    if (colonne != ColImposee || ligne < 0 || ligne >= FEntrees.size() || !TxDispositions::DroitCommunes(dModifier))
        return false;
    // A copy, so the key and the name stay valid even if FEntrees is refilled while the
    // confirmation is open.
    const TxEntreeDisposition e = FEntrees[ligne];
    const bool imposer = !valeur.isEmpty() && valeur != u"0";
    // Only imposing asks first, since it restricts other users; lifting an imposed layout goes
    // straight through.
    if (imposer
        && !Confirmer(Format(Traduire("Imposer « %s » à tous ceux qui n'ont pas le droit sur les dispositions communes ? Ils ne "
                               "pourront plus changer les colonnes de cet écran."),
                             {e.Nom}), {}, TxGenreBouton::gbPrimaire))
        return false;
    try {
        TxDispositions::Imposer(e.CleListe, e.Nom, imposer);
    } catch (const std::exception& x) {
        message = TexteException(x);
        return false;
    }
    // One layout at most is imposed per screen, so a tick may change another row too: the whole
    // list is read again.
    Lire();
    return true;
}

void TxVueDispositionsCommunes::Supprimer()
{
    const int ligne = FTab->LigneCourante();
    if (ligne < 0 || ligne >= FEntrees.size())
        return;
    // This method is public and can be reached without the button, so the right is tested here as
    // well.
    if (!TxDispositions::DroitCommunes(dSupprimer)) {
        Alerter(TraduirePhrase("Vous n'avez pas le droit de supprimer une disposition commune."));
        return;
    }
    const TxEntreeDisposition e = FEntrees[ligne];
    if (!Confirmer(Format(Traduire("Supprimer la disposition commune « %s » ?"), {e.Nom}), {}, TxGenreBouton::gbDanger))
        return;
    try {
        TxDispositions::Supprimer(e.CleListe, e.Nom, true);
    } catch (const std::exception& x) {
        MontrerException(x, {},
                         EchecDe(Traduire("La suppression"), TxObjet::La(Format(Traduire("disposition commune « %s »"), {e.Nom}))));
    }
    // Also runs after a failed deletion, so the table shows what the store really holds.
    Lire();
}

void TxVueDispositionsCommunes::resizeEvent(QResizeEvent* e)
{
    TxVue::resizeEvent(e);
    Placer();
}

void TxVueDispositionsCommunes::Placer()
{
    // A resize that comes before the table is created has nothing to place.
    if (!FTab)
        return;
    const int m = Echelle(16);
    const int w = std::max(0, width() - 2 * m);
    FEtiIntro->setGeometry(m, Echelle(12), w, Echelle(70));
    // At scale 1 and a height of 600, the table gets 600 - 90 - 16 - 46 = 448 and ends at 538; the
    // buttons start at 600 - 16 - 34 = 550, which leaves a gap of 12. Under a height of 272 the
    // table keeps its minimum of 120.
    FTab->setGeometry(m, Echelle(90), w, std::max(Echelle(120), height() - Echelle(90) - m - Echelle(46)));
    const int y = height() - m - Echelle(34);
    FBtSupprimer->setGeometry(m, y, Echelle(150), Echelle(34));
    FBtActualiser->setGeometry(m + Echelle(160), y, Echelle(150), Echelle(34));
}

} // namespace zov
