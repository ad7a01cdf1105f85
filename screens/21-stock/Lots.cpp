/*
 * Splits the quantity of one stock line into parts, by batch or by serial number, in a modal grid.
 * The constructor turns the line's existing breakdown, or the depot's holdings when stock is taken
 * out, into the rows of FLignes; the grid then reads and writes these rows through LireCellule and
 * EcrireCellule. Each edit is checked on its own, while the total is checked by Controler when the
 * user validates. Executer hands the parts back only after that. Column numbers are fixed per mode
 * and shared by the constructor, ColonneEmplacement and both cell methods.
 */
#include "screens/21-stock/Lots.h"

#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "screens/21-stock/ReglesStock.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"

#include <cmath>

namespace zov {

namespace {

QString Q(double q) { return FormaterAuPlus(q, 3); }
// Whatever text is neither empty nor "0" counts as ticked.
bool Coche(const QString& t) { return !t.isEmpty() && t != QLatin1String("0"); }

} // namespace

// A sens of zero counts as taking out, since only a positive one is an entry.
TxModeLots ModeLots(const TxLignePiece& ligne, int32_t sens)
{
    const bool entree = sens > 0;
    if (ligne.Serialise())
        return entree ? TxModeLots::mlSeriesEntree : TxModeLots::mlSeriesSortie;
    return entree ? TxModeLots::mlLotsEntree : TxModeLots::mlLotsSortie;
}

TxDialogueLots::TxDialogueLots(const TxLignePiece& ligne, TxModeLots mode, const QVector<TxLotEnStock>& lots,
                               const QVector<TxSerieEnStock>& series, const QVector<TxCodeLibelle>& emplacements)
    : FMode(mode), FQuantite(ligne.Quantite)
{
    // Places are kept only for the typed modes, so an empty FEmplacements later stands both for
    // "no places" and for "not an entry".
    if (Saisies())
        FEmplacements = emplacements;
    // Every batch offered gets a row, even one the line does not use yet; its quantity then stays
    // at the default until the user types one.
    if (mode == TxModeLots::mlLotsSortie) {
        for (const TxLotEnStock& l : lots) {
            Ligne x;
            x.V.IdLot = l.IdLot;
            x.V.NumeroLot = l.NumeroLot;
            x.V.Peremption = l.Peremption;
            x.Disponible = l.Restante;
            for (const TxVentilation& v : ligne.Ventilation)
                if (v.IdLot == l.IdLot)
                    x.V.Quantite = v.Quantite;
            FLignes << x;
        }
    } else if (mode == TxModeLots::mlSeriesSortie) {
        for (const TxSerieEnStock& s : series) {
            // Serials that have already gone out cannot be picked again, so they get no row.
            if (s.Sorti)
                continue;
            Ligne x;
            x.V.IdSerie = s.IdSerie;
            x.V.NumeroSerie = s.NumeroSerie;
            x.Disponible = 1;
            // A serial is a single unit: being in the existing breakdown is enough to tick it,
            // whatever quantity was stored there.
            for (const TxVentilation& v : ligne.Ventilation)
                if (v.IdSerie == s.IdSerie)
                    x.V.Quantite = 1;
            FLignes << x;
        }
    } else {
        for (const TxVentilation& v : ligne.Ventilation)
            FLignes << Ligne{v, 0};
        // FTab does not exist yet at this point, which is why AssurerLigneVide tests it before
        // touching the grid.
        AssurerLigneVide();
    }

    const QString titre = Format(Traduire("Lots et numéros - %s"), {ligne.CodeArticle});
    FForm = CreerFenetreDialogue(titre, 560, 420);
    const int ppp = PixelsParPouce(FForm);
    auto E = [ppp](int v) { return Echelle(v, ppp); };
    const bool parLots = mode == TxModeLots::mlLotsEntree || mode == TxModeLots::mlLotsSortie;
    AjouterEtiquette(FForm,
                     Format(parLots ? Traduire("Répartissez %s entre les lots de la ligne.")
                                 : Traduire("Donnez les %s numéros de série de la ligne."),
                            {Q(FQuantite)}),
                     20, 12, 520, TxRoleTexte::rtFaible);
    FTab = new TZov_Tableau(FForm);
    FTab->setObjectName(QStringLiteral("Parts"));
    FTab->setGeometry(E(20), E(44), E(520), E(290));
    // Rows can be added freely only where the user types the numbers; in the taking modes they are
    // the depot's batches or serials.
    FTab->SetLignesLibres(Saisies());
    FTab->SetEntreeAvance(true);
    QVector<TxColonneTableau> cols;
    switch (mode) {
    case TxModeLots::mlLotsEntree: {
        TxColonneTableau n = ColonneTableau(QStringLiteral("LOT"), Traduire("Lot"), 200, ceTexte);
        n.Majuscules = true;
        n.LongueurMax = 30;
        cols << n << ColonneTableau(QStringLiteral("PEREMPTION"), Traduire("Péremption"), 120, ceTexte)
             << ColonneTableau(QStringLiteral("QUANTITE"), Traduire("Quantité"), 100, ceNombre);
        if (!FEmplacements.isEmpty())
            cols.last().Largeur = 80;
        break;
    }
    case TxModeLots::mlLotsSortie:
        cols << ColonneTableau(QStringLiteral("LOT"), Traduire("Lot"), 160, ceFige)
             << ColonneTableau(QStringLiteral("PEREMPTION"), Traduire("Péremption"), 110, ceFige)
             << ColonneTableau(QStringLiteral("DISPONIBLE"), Traduire("Disponible"), 100, ceFige)
             << ColonneTableau(QStringLiteral("QUANTITE"), Traduire("Quantité"), 100, ceNombre);
        break;
    case TxModeLots::mlSeriesEntree: {
        TxColonneTableau n = ColonneTableau(QStringLiteral("SERIE"), Traduire("N° de série"), 300, ceTexte);
        n.Majuscules = true;
        n.LongueurMax = 40;
        cols << n;
        if (!FEmplacements.isEmpty())
            cols.last().Largeur = 260;
        break;
    }
    case TxModeLots::mlSeriesSortie:
        cols << ColonneTableau(QStringLiteral("SERIE"), Traduire("N° de série"), 300, ceFige)
             << ColonneTableau(QStringLiteral("PRENDRE"), Traduire("Sort"), 80, ceCase);
        break;
    }
    // The place column comes last, so the columns before it keep the same numbers with or without
    // it. The widths of the others are reduced to make room.
    if (!FEmplacements.isEmpty()) {
        TxColonneTableau e = ColonneTableau(QStringLiteral("EMPL"), Traduire("Emplacement"), 160, ceListe);
        e.Elements = FEmplacements;
        if (mode == TxModeLots::mlLotsEntree)
            cols[0].Largeur = 120;
        cols << e;
    }
    FTab->DefinirColonnes(cols);
    FTab->SetNbLignes(NbLignes());
    FTab->SetMessageVide(Saisies() ? Traduire("Tapez un numéro.") : Traduire("Aucun lot ni numéro dans ce dépôt."));
    FTab->OnLireCellule = [this](QObject*, int r, int c) { return LireCellule(r, c); };
    FTab->OnEcrireCellule = [this](QObject*, int r, int c, const QString& v, QString& m) {
        return EcrireCellule(r, c, v, m);
    };
    // Returns true only if a row was really added. When the last row still has no number,
    // AssurerLigneVide adds nothing and the grid is told so.
    FTab->OnNouvelleLigne = [this](QObject*) {
        const int avant = NbLignes();
        AssurerLigneVide();
        return NbLignes() > avant;
    };
    TZov_Bouton* annuler = AjouterBouton(FForm, Traduire("Annuler"), 310, 356, 110, TxGenreBouton::gbSecondaire);
    annuler->setObjectName(QStringLiteral("Annuler"));
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* valider = ToucheEnregistrer(AjouterBouton(FForm, Traduire("Valider"), 430, 356, 110, TxGenreBouton::gbPrimaire));
    valider->setObjectName(QStringLiteral("Valider"));
    valider->OnClick = [this](QObject*) {
        // The cell being edited has to be committed first, otherwise Controler would add up the
        // parts without the value just typed.
        if (!FTab->ValiderSaisie())
            return;
        // The dialogue closes with mrOk only once the total is right; until then the user stays in
        // the grid with the message.
        const QString m = Controler();
        if (!m.isEmpty()) {
            Alerter(TxPhrase::DuProgramme(m));
            return;
        }
        FForm->done(mrOk);
    };
    FForm->OnMontre = [this] { FTab->setFocus(); };
}

// The window belongs to this object, and its callbacks capture this, so the two must end together.
TxDialogueLots::~TxDialogueLots() { delete FForm; }

int TxDialogueLots::ColonneEmplacement() const
{
    if (FEmplacements.isEmpty())
        return -1;
    // Must follow the column order built in the constructor: after batch, expiry and quantity the
    // place is column 3, after the serial number it is column 1. The value -1 matches no real
    // column, so the cell methods fall through to their switch.
    return FMode == TxModeLots::mlLotsEntree ? 3 : FMode == TxModeLots::mlSeriesEntree ? 1 : -1;
}

// Keeps one blank row at the end of a typed list. The row counts as blank by its number alone, so
// filling in a number makes the next one appear, while calling this again on a blank last row
// changes nothing.
void TxDialogueLots::AssurerLigneVide()
{
    if (!Saisies())
        return;
    const bool vide = !FLignes.isEmpty()
                      && (FMode == TxModeLots::mlLotsEntree ? FLignes.last().V.NumeroLot : FLignes.last().V.NumeroSerie)
                             .isEmpty();
    if (!vide)
        FLignes << Ligne();
    if (FTab)
        FTab->SetNbLignes(NbLignes());
}

QString TxDialogueLots::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FLignes.size())
        return {};
    const Ligne& l = FLignes[r];
    if (c == ColonneEmplacement())
        return l.V.CodeEmplacement;
    switch (FMode) {
    case TxModeLots::mlLotsEntree:
        if (c == 0)
            return l.V.NumeroLot;
        if (c == 1)
            return l.V.Peremption.EstVide() ? QString() : l.V.Peremption.VersDate().toString(QStringLiteral("dd/MM/yyyy"));
        // The quantity stays hidden until the row has a batch number, so the blank last row does
        // not show a zero.
        return l.V.NumeroLot.isEmpty() ? QString() : Q(l.V.Quantite);
    case TxModeLots::mlLotsSortie:
        if (c == 0)
            return l.V.NumeroLot;
        if (c == 1)
            return l.V.Peremption.EstVide() ? QString() : l.V.Peremption.VersDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (c == 2)
            return Q(l.Disponible);
        return l.V.Quantite > 0 ? Q(l.V.Quantite) : QString();
    case TxModeLots::mlSeriesEntree:
        return l.V.NumeroSerie;
    case TxModeLots::mlSeriesSortie:
        return c == 0 ? l.V.NumeroSerie : (l.V.Quantite > 0 ? QStringLiteral("1") : QString());
    }
    return {};
}

// Returns false with a message when the value is refused, and false without one when the cell
// cannot be written. The model is changed only after the checks of the branch have passed.
bool TxDialogueLots::EcrireCellule(int r, int c, const QString& valeur, QString& message)
{
    message.clear();
    if (r < 0 || r >= FLignes.size())
        return false;
    Ligne& l = FLignes[r];
    const QString texte = Rogner(valeur);
    if (c == ColonneEmplacement()) {
        // A code outside the depot's places leaves the part without one.
        l.V.CodeEmplacement = texte;
        // The id is reset before the search, so a place chosen earlier cannot survive under a new
        // code. A match ignores case and takes over the spelling of the depot's list.
        l.V.IdEmplacement = 0;
        for (const TxCodeLibelle& e : FEmplacements)
            if (e.Code.compare(texte, Qt::CaseInsensitive) == 0) {
                l.V.IdEmplacement = e.Donnee;
                l.V.CodeEmplacement = e.Code;
                break;
            }
        if (l.V.IdEmplacement == 0)
            l.V.CodeEmplacement.clear();
        if (FTab)
            FTab->Rafraichir();
        return true;
    }
    switch (FMode) {
    case TxModeLots::mlLotsEntree:
    case TxModeLots::mlSeriesEntree: {
        const bool lots = FMode == TxModeLots::mlLotsEntree;
        if (c == 0) {
            // Numbers are stored in capitals, so "ab1" typed while "AB1" is already in another row
            // is caught as a duplicate. Empty numbers are exempt, because several rows may be
            // blank.
            const QString n = texte.toUpper();
            for (int i = 0; i < FLignes.size(); ++i)
                if (i != r && !n.isEmpty() && (lots ? FLignes[i].V.NumeroLot : FLignes[i].V.NumeroSerie) == n) {
                    message = lots ? Format(Traduire("Le lot %s est saisi deux fois."), {n})
                                   : Format(Traduire("Le numéro de série %s est saisi deux fois."), {n});
                    return false;
                }
            if (lots) {
                l.V.NumeroLot = n;
                // A newly named batch is offered what remains to be shared. For a line of 10 with
                // 4 in the other rows it gets 6; with 12 in the others the difference is negative
                // and it gets 0. A quantity already typed is kept.
                if (!n.isEmpty() && l.V.Quantite <= 0)
                    l.V.Quantite = std::max(0.0, FQuantite - [&] {
                        double s = 0;
                        for (int i = 0; i < FLignes.size(); ++i)
                            if (i != r)
                                s += FLignes[i].V.Quantite;
                        return s;
                    }());
            } else {
                l.V.NumeroSerie = n;
                // The unit follows the number: clearing the serial brings the row back to 0, which
                // takes it out of both the total and the result.
                l.V.Quantite = n.isEmpty() ? 0 : 1;
            }
            AssurerLigneVide();
        } else if (c == 1) {
            DateHeure d;
            if (!TZov_Date::Interpreter(texte, d)) {
                message = Traduire("Tapez une date jj/mm/aaaa.");
                return false;
            }
            l.V.Peremption = d;
        } else {
            double q = 0;
            if (!LireQuantite(texte, q) || q < 0) {
                message = Traduire("Tapez une quantité positive.");
                return false;
            }
            l.V.Quantite = q;
        }
        break;
    }
    case TxModeLots::mlLotsSortie: {
        // Batch, expiry and available stock are read-only here; only the quantity in column 3 can
        // be written.
        if (c != 3)
            return false;
        double q = 0;
        if (!LireQuantite(texte, q) || q < 0) {
            message = Traduire("Tapez une quantité positive.");
            return false;
        }
        // The small margin keeps rounding in floating-point numbers from refusing a quantity equal
        // to what is available.
        if (q > l.Disponible + 1e-9) {
            message = Format(Traduire("Ce lot n'en a que %s."), {Q(l.Disponible)});
            return false;
        }
        l.V.Quantite = q;
        break;
    }
    case TxModeLots::mlSeriesSortie:
        if (c != 1)
            return false;
        l.V.Quantite = Coche(texte) ? 1 : 0;
        break;
    }
    if (FTab)
        FTab->Rafraichir();
    return true;
}

QString TxDialogueLots::Controler() const
{
    double somme = 0;
    for (const Ligne& l : FLignes)
        somme += l.V.Quantite;
    // The parts are compared within a tolerance because decimal fractions do not add up exactly in
    // a double: 0.1 + 0.2 is not quite 0.3, yet must satisfy a line of 0.3.
    if (std::abs(somme - FQuantite) > 1e-6)
        return Format(Traduire("Les parts font %s, la ligne demande %s."), {Q(somme), Q(FQuantite)});
    return {};
}

QVector<TxVentilation> TxDialogueLots::Ventilation() const
{
    QVector<TxVentilation> r;
    // Parts without a quantity are dropped: the blank entry row, batches left untouched and
    // serials not ticked.
    for (const Ligne& l : FLignes)
        if (l.V.Quantite > 1e-9)
            r << l.V;
    return r;
}

bool TxDialogueLots::Executer(QVector<TxVentilation>& ventilation)
{
    // On cancel the caller's breakdown is left exactly as it was.
    if (MontrerModal(FForm) != mrOk)
        return false;
    ventilation = Ventilation();
    return true;
}

} // namespace zov
