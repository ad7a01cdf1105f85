/*
 * Lists the currencies and edits one of them together with its dated rates. The list and the form
 * share the service of ServiceDevises, so both refuse a deletion on the same grounds. The form
 * loads a record into FDevise and works on a separate copy of its rates, FCours, which the three
 * rate handlers change and AfficherCours sorts and redraws. Nothing reaches the database before
 * Ecrire, which assembles the record, saves it and reads it back. The euro is the reference
 * currency and carries no rates, so EstEuro guards each of these steps.
 */
#include "screens/29-settings/Devises.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/reference/TablesReference.h"
#include "screens/29-settings/data/Devises.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

#include <algorithm>
#include <memory>

namespace zov {

namespace {

QString RefusDevise()
{
    return Traduire("Cette devise est utilisée : elle ne peut pas être supprimée. Décochez « Actif » pour cesser de la "
                    "proposer.");
}

TZov_Champ* Texte(QWidget* p, const char* nom, const QString& titre, int x, int y, int w, int longueur)
{
    auto* c = xPlacer(new TZov_Champ, p, x, y, w, 72);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetTitre(titre);
    c->SetLongueurMax(longueur);
    return c;
}

// The euro is told by its code, whatever its case.
TxServiceReference ServiceDevises()
{
    // An empty text means that the deletion may go on. The euro is tested first, so " eur " is
    // refused without counting its uses.
    const auto refus = [](const QString& code) {
        return Rogner(code).compare(QLatin1String("EUR"), Qt::CaseInsensitive) == 0 || TxDevises::NbUtilisations(code) > 0
            ? RefusDevise()
            : QString();
    };
    return {refus, &TxDevises::Supprimer, &TxDevises::Existe, QStringLiteral("devises")};
}

TxListeReference ListeDevises()
{
    TxListeReference d{.Titre = Traduire("Devises"), .CleFiche = QStringLiteral("PARAM.DEVISES.FICHE"),
                       .Singulier = Traduire("devise"), .Pluriel = Traduire("devises"), .Feminin = true};
    // Today's rate: the latest dated on or before today, the later entry
    // among equal dates.
    d.Sql = [] {
        // The two subqueries differ on purpose of date: the rate stops at today, the count takes
        // in all rates. A currency whose single rate is dated tomorrow therefore shows no rate of
        // the day but a count of 1, and is not greyed by the count rule below.
        return QStringLiteral("SELECT D.CODE, D.LIBELLE, D.SYMBOLE, D.DECIMALES, ") + CasOuiNon(QStringLiteral("D.ACTIF"))
            + QStringLiteral(" AS ACTIF, (SELECT FIRST 1 C.VALEUR_EURO FROM DEVISES_COURS C WHERE C.CODE = D.CODE AND "
                             "C.DATE_COURS <= CURRENT_DATE ORDER BY C.DATE_COURS DESC, C.ID_COURS DESC) AS COURS_DU_JOUR, "
                             "(SELECT COUNT(*) FROM DEVISES_COURS C WHERE C.CODE = D.CODE) AS NB_COURS FROM DEVISES D");
    };
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code ISO"), tcTexte, 100, true},
                  {QStringLiteral("LIBELLE"), Traduire("Nom"), tcTexte, 280, true},
                  {QStringLiteral("SYMBOLE"), Traduire("Symbole"), tcTexte, 90},
                  {QStringLiteral("COURS_DU_JOUR"), Traduire("Cours du jour"), tcDecimal, 140},
                  {QStringLiteral("NB_COURS"), Traduire("Relevés"), tcEntier, 90},
                  {QStringLiteral("DECIMALES"), Traduire("Décimales"), tcEntier, 90},
                  // Not shown: it greys a currency no longer offered.
                  {QStringLiteral("ACTIF"), Traduire("Active"), tcTexte, 80, false, false}};
    d.Tri = {{QStringLiteral("CODE"), stCroissant}};
    // A currency without any rate converts nothing.
    d.Grisages = {{QStringLiteral("ACTIF"), Traduire("Non")}, {QStringLiteral("NB_COURS"), QStringLiteral("0")}};
    d.Service = ServiceDevises();
    d.AlerterEchec = false;
    d.CleRognee = true;
    return d;
}

} // namespace

TxVueDevises::TxVueDevises(QWidget* parent) : TxVueListeReference(ListeDevises(), parent) {}

// Asks for a rate's date and value, and loops until the entry is valid or cancelled. `edite` is
// the index in `cours` of the rate being changed; a negative or out-of-range index means a new
// one. `saisi` gives the proposal for a new rate and receives the result, but it is written only
// when the function returns true. `cours` is never changed here: storing the result is the
// caller's job.
bool xSaisirCoursDevise(const QString& code, const QVector<TxCoursDevise>& cours, int edite, TxCoursDevise& saisi)
{
    const bool nouveau = edite < 0 || edite >= cours.size();
    // Held by a unique_ptr, so the dialog and its child controls are freed on every way out of the
    // loop.
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(
        Format(nouveau ? Traduire("Nouveau cours - %s") : Traduire("Modifier le cours - %s"), {code}), 460, 260));
    const int ppp = PixelsParPouce(f.get());
    auto* date = xPlacer(new TZov_Date, f.get(), 20, 20, 200, 72);
    date->setObjectName(QStringLiteral("Date"));
    date->SetTitre(Traduire("Date du cours"));
    date->SetObligatoire(true);
    auto* valeur = xPlacer(new TZov_Nombre, f.get(), 240, 20, 200, 72);
    valeur->setObjectName(QStringLiteral("Valeur"));
    valeur->SetTitre(Format(Traduire("1 € vaut (%s)"), {code}));
    valeur->SetDecimales(6);
    // Bounds are ours, checked at the validation with their message.
    valeur->SetMinimum(-1e12);
    valeur->SetMaximum(1e12);
    valeur->SetObligatoire(true);
    // `saisi` is read only for a new rate; for a change, the fields are filled from `cours[edite]`
    // and whatever the caller left in `saisi` is ignored.
    if (nouveau) {
        // The proposal the caller put in: its date, else today, and its rate when known.
        date->SetValeur(saisi.Date.EstVide() ? DateHeure::Aujourdhui() : saisi.Date);
        if (saisi.ValeurEuro > 0)
            valeur->SetValeur(saisi.ValeurEuro);
    } else {
        date->SetValeur(cours[edite].Date);
        valeur->SetValeur(cours[edite].ValeurEuro);
    }
    const int y = 120;
    AjouterBouton(f.get(), Traduire("Annuler"), 170, y, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    ToucheEnregistrer(AjouterBouton(f.get(), Traduire("Valider"), 290, y, 150, TxGenreBouton::gbPrimaire))->SetModalResult(mrOk);
    // The final height follows the button's height in the current theme, in place of the 260 given
    // at creation.
    f->setFixedSize(Echelle(460, ppp), Echelle(y + Mesures().HauteurBouton + 16, ppp));
    valeur->Focaliser();
    // The same dialog is shown again after a refusal, so what the user typed and the message on
    // the field are still there.
    for (;;) {
        if (MontrerModal(f.get()) != mrOk)
            return false;
        // The time is dropped because a currency has one rate per day: the duplicate test below
        // compares days.
        const DateHeure d = date->Valeur().SansHeure();
        if (d.EstVide()) {
            date->Refuser(Traduire("Obligatoire"));
            date->Focaliser();
            continue;
        }
        bool prise = false;
        // The rate being changed is skipped, or keeping its date would be refused. With rates on 1
        // and 15 March, changing the first one may keep 1 March but not take 15 March. For a new
        // rate, no index equals `edite`, so all are compared.
        for (int i = 0; i < cours.size(); ++i)
            prise = prise || (i != edite && cours[i].Date.SansHeure() == d);
        if (prise) {
            date->Refuser(Traduire("Un cours existe déjà à cette date"));
            date->Focaliser();
            continue;
        }
        // Read as typed: the field's own bounds do not apply.
        const double v = valeur->Valeur();
        // ControleCoursDevise returns the reason for a refusal, or an empty text when the value is
        // accepted.
        const QString refus = ControleCoursDevise(v);
        if (!refus.isEmpty()) {
            valeur->Refuser(refus);
            valeur->Focaliser();
            continue;
        }
        saisi.Date = d;
        saisi.ValeurEuro = v;
        return true;
    }
}

// ----- Form --------------------------------------------------------------------------------

TxVueFicheDevise::TxVueFicheDevise(QWidget* parent) : TxVueFicheReference(ServiceDevises(), parent)
{
    SetTitre(Traduire("Fiche devise"));
    SetTitres({.Nouveau = Traduire("Nouvelle devise"), .Objet = TxObjet::La(Traduire("devise")), .OngletParCode = true});
    QWidget* p = AjouterPageReference(this, 720, 470, GlypheColis);
    AjouterCode(p, 20, 20, 120, 3, true)->SetTitre(Traduire("Code ISO"));
    AjouterLibelle(p, 160, 20, 340, 100);
    FChSymbole = Texte(p, "Symbole", Traduire("Symbole"), 520, 20, 180, 10);
    FNbDecimales = xPlacer(new TZov_Nombre, p, 20, 110, 120, 72);
    FNbDecimales->setObjectName(QStringLiteral("Decimales"));
    FNbDecimales->SetTitre(Traduire("Décimales"));
    FNbDecimales->SetDecimales(0);
    FNbDecimales->SetMinimum(0);
    FNbDecimales->SetMaximum(4);
    FCbActif = xPlacer(new TZov_Case, p, 160, 134, 300, 24);
    FCbActif->setObjectName(QStringLiteral("Actif"));
    FCbActif->SetLibelle(Traduire("Proposé à la saisie"));
    FEtiParite = xPlacer(new TZov_Etiquette, p, 20, 196, 680, 22);
    FEtiParite->setObjectName(QStringLiteral("Parite"));
    FListeCours = xPlacer(new TZov_Liste, p, 20, 228, 420, 220);
    FListeCours->setObjectName(QStringLiteral("Cours"));
    // A double click takes the same path as the "Modifier" button, so ModifierCours checks the row
    // itself rather than counting on the button's state.
    connect(FListeCours, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { ModifierCours(); });
    FBtnNouveau = AjouterBouton(p, Traduire("Nouveau cours"), 460, 228, 160, TxGenreBouton::gbSecondaire);
    FBtnNouveau->OnClick = [this](QObject*) { NouveauCours(); };
    FBtnModifier = AjouterBouton(p, Traduire("Modifier"), 460, 272, 160, TxGenreBouton::gbSecondaire);
    FBtnModifier->OnClick = [this](QObject*) { ModifierCours(); };
    FBtnSupprimerCours = AjouterBouton(p, Traduire("Supprimer le cours"), 460, 316, 160, TxGenreBouton::gbSecondaire);
    FBtnSupprimerCours->OnClick = [this](QObject*) { SupprimerCours(); };
    DefinirTailleNaturelle(740, 590);
    SurveillerControles(this);
}

// A stored currency is judged by its record, a new one by what is in the code field at the time of
// the call, so typing " eur " already makes it the euro.
bool TxVueFicheDevise::EstEuro() const
{
    return Rogner(FDevise.Existant ? FDevise.Code : ChCode()->Texte()).toUpper() == QLatin1String("EUR");
}

// An empty key starts a new currency. A key that finds no record raises an error, so the form is
// not filled as if the currency were new.
void TxVueFicheDevise::Charger(const QString& cle)
{
    const QString code = Rogner(cle);
    FDevise = code.isEmpty() ? TxDevises::Nouveau() : TxDevises::Lire(code);
    if (!code.isEmpty() && !FDevise.Existant)
        throw EZov(Format(Traduire("Ce code n'existe plus : %s"), {code}));
    Afficher();
}

// Fills the form from FDevise and restarts FCours from the record, dropping rate changes not yet
// saved. The code field must be set before AfficherCours, which reads it for the parity line and,
// for a new currency, to recognise the euro.
void TxVueFicheDevise::Afficher()
{
    ChCode()->SetTexte(FDevise.Code);
    ChCode()->SetLectureSeule(FDevise.Existant);
    ChLibelle()->SetTexte(FDevise.Libelle);
    FChSymbole->SetTexte(FDevise.Symbole);
    FNbDecimales->SetValeur(FDevise.Decimales);
    FCbActif->SetCoche(FDevise.Actif);
    FCours = FDevise.Cours;
    AfficherCours();
}

// Redraws everything that depends on the rates, and must follow each change to FCours. It keeps
// FCours in ascending date order while the list shows the reverse; the handlers rely on both to go
// from a row to an index.
void TxVueFicheDevise::AfficherCours()
{
    std::stable_sort(FCours.begin(), FCours.end(), [](const TxCoursDevise& a, const TxCoursDevise& b) { return a.Date < b.Date; });
    const bool euro = EstEuro();
    // Read before the clear, which loses the selection.
    const int courant = FListeCours->currentRow();
    FListeCours->clear();
    // With three rates, `i` runs 2, 1, 0, so row 0 shows FCours[2], the latest. For the euro the
    // list stays empty even if FCours holds entries.
    if (!euro)
        for (int i = FCours.size() - 1; i >= 0; --i)
            FListeCours->addItem(Format(Traduire("%s   1 € = %s"), {FCours[i].Date.VersDate().toString(QStringLiteral("dd/MM/yyyy")),
                                                                   FormaterAuPlus(FCours[i].ValeurEuro, 6)}));
    // The selection comes back by position. When the last row has just been removed, its number is
    // out of range and nothing is selected.
    if (courant >= 0 && courant < FListeCours->count())
        FListeCours->setCurrentRow(courant);
    FListeCours->setEnabled(!euro);
    FBtnNouveau->setEnabled(!euro);
    FBtnModifier->setEnabled(!euro && !FCours.isEmpty());
    FBtnSupprimerCours->setEnabled(!euro && !FCours.isEmpty());
    // A new currency has no code yet, so the line shows "?" in its place.
    const QString code = Rogner(ChCode()->Texte()).toUpper();
    FEtiParite->SetTexte(LigneDuJourDevise(code.isEmpty() ? QStringLiteral("?") : code,
                                           CoursALaDate(FCours, DateHeure::Aujourdhui())));
}

void TxVueFicheDevise::NouveauCours()
{
    if (EstEuro())
        return;
    // Today, at the rate in force today: the usual entry only changes the value.
    TxCoursDevise c;
    c.Date = DateHeure::Aujourdhui().SansHeure();
    // Needs c.Date, set just above. The dialog prefills the value only when it is above zero.
    c.ValeurEuro = CoursALaDate(FCours, c.Date);
    if (!xSaisirCoursDevise(Rogner(ChCode()->Texte()).toUpper(), FCours, -1, c))
        return;
    // Appended out of order if need be: AfficherCours sorts it into place.
    FCours.append(c);
    AfficherCours();
    MarquerModifiee();
}

void TxVueFicheDevise::ModifierCours()
{
    const int ligne = FListeCours->currentRow();
    // currentRow is -1 when nothing is selected. The upper bound keeps the index computed below
    // from going negative.
    if (EstEuro() || ligne < 0 || ligne >= FCours.size())
        return;
    const int i = int(FCours.size()) - 1 - ligne; // the list shows the latest first
    TxCoursDevise c;
    if (!xSaisirCoursDevise(Rogner(ChCode()->Texte()).toUpper(), FCours, i, c))
        return;
    // Reached only once the dialog is validated; a cancelled one leaves the rate as it was. The
    // date may have changed, hence the new sort in AfficherCours.
    FCours[i] = c;
    AfficherCours();
    MarquerModifiee();
}

void TxVueFicheDevise::SupprimerCours()
{
    const int ligne = FListeCours->currentRow();
    if (EstEuro() || ligne < 0 || ligne >= FCours.size())
        return;
    // The same reversal as in ModifierCours: with three rates, row 0 gives 3 - 1 - 0 = 2, the
    // latest one.
    const int i = int(FCours.size()) - 1 - ligne;
    if (!Confirmer(Format(Traduire("Retirer le cours du %s ? Les documents de cette période se convertiront au relevé précédent."),
                          {FCours[i].Date.VersDate().toString(QStringLiteral("dd/MM/yyyy"))}),
                   {}, TxGenreBouton::gbDanger))
        return;
    // Only the working copy loses the rate; the record follows when the form is saved.
    FCours.remove(i);
    AfficherCours();
    MarquerModifiee();
}

// Stops at the first refusal, shown on its field with the focus moved there. Rates are not checked
// again, since each one added or changed here went through the dialog's checks.
bool TxVueFicheDevise::Valider()
{
    auto refuser = [](TZov_Champ* c, const QString& m) {
        c->Refuser(m);
        c->Focaliser();
        return false;
    };
    // The code is checked only for a new currency, as the field is read-only afterwards. Its form
    // is checked before the search for an existing one, and in the trimmed upper case that Ecrire
    // will store.
    if (!FDevise.Existant) {
        const QString code = Rogner(ChCode()->Texte()).toUpper();
        const QString refus = ControleCodeDevise(code);
        if (!refus.isEmpty())
            return refuser(ChCode(), refus);
        if (RefuserCodePris(code))
            return false;
    }
    if (Rogner(ChLibelle()->Texte()).isEmpty())
        return refuser(ChLibelle(), Traduire("Ce champ est obligatoire"));
    return true;
}

QString TxVueFicheDevise::Ecrire()
{
    // Starts from a copy of the loaded record, so whatever the form does not show is kept, and
    // FDevise stays unchanged until the save has been done.
    TxDevise d = FDevise;
    if (!d.Existant)
        d.Code = Rogner(ChCode()->Texte()).toUpper();
    d.Libelle = Rogner(ChLibelle()->Texte());
    d.Symbole = Rogner(FChSymbole->Texte());
    d.Decimales = int32_t(FNbDecimales->Valeur());
    d.Actif = FCbActif->Coche();
    // The euro is saved without rates, even if some were entered before its code was typed.
    d.Cours = EstEuro() ? QVector<TxCoursDevise>() : FCours;
    EnregistrerParService([&] { TxDevises::Enregistrer(d); });
    // Read back so that the form shows what was stored. This also replaces FCours and makes the
    // code read-only once the record is marked as existing.
    ExecuterEnChargement([&] {
        FDevise = TxDevises::Lire(d.Code);
        Afficher();
    });
    return FDevise.Code;
}

// Uses the code of the loaded record, not the text of the field.
bool TxVueFicheDevise::SupprimerFiche() { return SupprimerParService(FDevise.Code); }

QString TxVueFicheDevise::SousTitreFiche()
{
    if (EstEuro())
        return Traduire("Devise de référence");
    // Counts the working copy, so rates added or removed but not yet saved are already reflected.
    const int32_t n = int32_t(FCours.size());
    return Format(TraduirePluriel(QStringLiteral("%d relevé de cours"), QStringLiteral("%d relevés de cours"), n), {n});
}

} // namespace zov
