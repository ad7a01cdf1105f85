/*
 * Lists the periodicities and edits one of them in a form. Charger reads a record into FP and
 * Poser spreads it over the controls; LireEcran goes the other way and builds a record from the
 * controls on top of FP, which serves the preview, the checks and the save. FP changes only on
 * loading and after a save. What is visible follows the family: MajAffichage shows or hides the
 * controls, then Disposer closes the gaps. FEnPose is raised while code fills the controls, so
 * that a family set by code is not taken for the user's choice.
 */
#include "screens/22-document-lists/Periodicites.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

#include <QLocale>

#include <cmath>

namespace zov {

namespace {

// Twelve bits set, one per month: bit 0 is January, bit 11 December.
constexpr int32_t TousLesMois = 4095;

// A key that is not a whole number gives 0, which Charger reads as a new record and
// SupprimerSiLibre as nothing to delete: "12" gives 12, an empty key gives 0.
int32_t IdDe(const QString& cle)
{
    bool ok = false;
    const int32_t id = cle.toInt(&ok);
    return ok ? id : 0;
}

QString Utilisee()
{
    return Traduire("Des devis portent cette périodicité : elle ne peut pas être supprimée. Décochez « Proposée à la "
                    "saisie » pour cesser de la proposer.");
}

// Deletes when no quote carries it; false after the warning otherwise.
bool SupprimerSiLibre(int32_t id)
{
    // A record never saved has no row: it is refused without a warning.
    if (id <= 0)
        return false;
    if (TxPeriodicites::NbUtilisations(id) != 0) {
        Alerter(TxPhrase::DuProgramme(Utilisee()));
        return false;
    }
    TxPeriodicites::Supprimer(id);
    // Done once the table has changed, as in Ecrire, so that the reference lists do not keep
    // offering the deleted row.
    TxReferences::ViderPeriodicites();
    return true;
}

// Reads the code of a drop-down; with nothing chosen the code is no number and the default stands.
int Entier(const QString& code, int defaut)
{
    bool ok = false;
    const int v = code.toInt(&ok);
    return ok ? v : defaut;
}

} // namespace

// ----- Rules --------------------------------------------------------------------------

QString FamilleDeLaFiche(const TxPeriodicite& p)
{
    // The interval alone makes the difference: MOIS every 6 shows as SEMESTRE, MOIS every 3 or
    // every 12 stays MOIS. A monthly record saved with an interval of 6 therefore reopens as
    // SEMESTRE.
    return p.Famille == QLatin1String("MOIS") && p.Intervalle == 6 ? QStringLiteral("SEMESTRE") : p.Famille;
}

// Sets the schedule but not p.Famille, which stays the caller's to write. The family is the
// form's, so SEMESTRE is expected here beside the stored ones.
void PreregleFamille(const QString& famille, TxPeriodicite& p)
{
    p.Intervalle = famille == QLatin1String("SEMESTRE") ? 6 : 1;
    if (famille == QLatin1String("SEMAINE")) {
        // Bit 0, the first day box. The function stops here for a weekly family, so the settings
        // within the month keep their values.
        p.JoursSemaine = 1;
        return;
    }
    p.Ordinal = 0;
    p.JourMois = 1;
    // Half-yearly ticks bits 0 and 6, January and July (1 + 64 = 65); yearly ticks January alone;
    // any other family gets the twelve months.
    if (famille == QLatin1String("SEMESTRE"))
        p.Mois = 1 | (1 << 6);
    else if (famille == QLatin1String("AN"))
        p.Mois = 1;
    else
        p.Mois = TousLesMois;
}

// Checks only what the family uses. The mask 0x7F keeps the seven day bits, so a value of 128
// counts as no day ticked.
QString RefusPeriodicite(const TxPeriodicite& p)
{
    if (p.Famille == QLatin1String("SEMAINE") && (p.JoursSemaine & 0x7F) == 0)
        return Traduire("Cochez au moins un jour de la semaine.");
    // The day number matters only for a fixed date: with an ordinal above 0 the weekday decides
    // and JourMois is not looked at. An empty set of months needs no refusal, since LireEcran
    // turns it into all twelve.
    if (p.Famille != QLatin1String("JOUR") && p.Famille != QLatin1String("SEMAINE") && p.Ordinal <= 0
        && (p.JourMois < 0 || p.JourMois > 31))
        return Traduire("Le jour du mois va de 1 à 31, ou 0 pour le dernier.");
    return {};
}

QString TexteApercuPeriodicite(const TxPeriodicite& p, DateHeure jour)
{
    QStringList dates;
    const QLocale fr(QLocale::French);
    // The search starts from the day before, without the time, so that a due date falling on the
    // day itself is among the four: for the 10th at 15:00 it starts from the 9th.
    for (const DateHeure& d : p.Prochaines(jour.SansHeure() - 1, 4))
        dates << fr.toString(d.VersDate(), QStringLiteral("ddd dd/MM/yyyy"));
    const QString liste = dates.join(QStringLiteral(", "));
    // A record with a label of its own needs no description; without one, the sentence opens with
    // the label composed from the settings.
    if (!Rogner(p.Libelle).isEmpty())
        return Format(Traduire("Prochaines échéances : %s."), {liste});
    return Format(Traduire("%s. Prochaines échéances : %s."), {p.LibelleAuto(), liste});
}

// The family wording follows the rule of FamilleDeLaFiche, MOIS with an interval of 6 being
// half-yearly; an unknown family is shown by its raw code. The use count matches documents on the
// periodicity's code, not on its id. The column aliases are the field names that ListePeriodicites
// refers to, so both must change together.
QString SqlListePeriodicites()
{
    // Translates when the query is built and quotes the result as an SQL literal, so that an
    // apostrophe in a translation does not end the string.
    const auto l = [](const char* t) { return LitteralSql(Traduire(QString::fromUtf8(t))); };
    // TRIM: the engine pads the CASE's words to the longest one.
    return QStringLiteral("SELECT P.ID_PERIODICITE, P.CODE, P.LIBELLE, TRIM(CASE P.FAMILLE WHEN 'JOUR' THEN ") + l("Quotidienne")
        + QStringLiteral(" WHEN 'SEMAINE' THEN ") + l("Hebdomadaire")
        + QStringLiteral(" WHEN 'MOIS' THEN CASE WHEN P.INTERVALLE = 6 THEN ") + l("Semestrielle")
        + QStringLiteral(" ELSE ") + l("Mensuelle") + QStringLiteral(" END WHEN 'AN' THEN ") + l("Annuelle")
        + QStringLiteral(" ELSE P.FAMILLE END) AS FAMILLE_LIBELLE, P.INTERVALLE, CASE WHEN P.REPORT_OUVRE THEN ") + l("Oui")
        + QStringLiteral(" ELSE ") + l("Non")
        + QStringLiteral(" END AS REPORT, (SELECT COUNT(*) FROM PIECES_VENTE V WHERE V.PERIODICITE = P.CODE) AS NB_DEVIS, "
                         "CASE WHEN P.ACTIF THEN ")
        + l("Oui") + QStringLiteral(" ELSE ") + l("Non") + QStringLiteral(" END AS ACTIF, P.CREE_LE FROM PERIODICITES P");
}

// ----- The list -----------------------------------------------------------------------

namespace {

TxListeReference ListePeriodicites()
{
    TxListeReference d;
    d.Titre = Traduire("Périodicités");
    d.CleFiche = QStringLiteral("PARAM.PERIODICITES.FICHE");
    // The id travels as text from here: SupprimerCle and Charger turn it back into a number with
    // IdDe.
    d.ChampCle = QStringLiteral("ID_PERIODICITE");
    d.Singulier = Traduire("périodicité");
    d.Pluriel = Traduire("périodicités");
    d.Feminin = true;
    // The function is given, not its text, so the query is not built at this point.
    d.Sql = &SqlListePeriodicites;
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 120, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 320, true},
                  {QStringLiteral("FAMILLE_LIBELLE"), Traduire("Famille"), tcTexte, 120},
                  {QStringLiteral("INTERVALLE"), Traduire("Tous les"), tcEntier, 80},
                  {QStringLiteral("REPORT"), Traduire("Report au lundi"), tcTexte, 110},
                  {QStringLiteral("NB_DEVIS"), Traduire("Devis"), tcEntier, 70},
                  {QStringLiteral("ACTIF"), Traduire("Proposée"), tcTexte, 80},
                  {QStringLiteral("CREE_LE"), Traduire("Créée le"), tcDateHeure, 140, false, false}};
    return d;
}

} // namespace

TxVuePeriodicites::TxVuePeriodicites(QWidget* parent) : TxVueListeReference(ListePeriodicites(), parent) {}

// Takes the same path as the form's delete, so a periodicity carried by a quote is refused in both
// places.
bool TxVuePeriodicites::SupprimerCle(const QString& cle) { return SupprimerSiLibre(IdDe(cle)); }

// ----- The form -----------------------------------------------------------------------

TxVueFichePeriodicite::TxVueFichePeriodicite(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche périodicité"));
    // Disposer gives the page the height of what it shows.
    QWidget* contenu = AjouterPage(this, Traduire("Général"), 920, HauteurPage, GlypheCalendrier);
    FContenuGeneral = contenu;

    FLsFamille = xPlacer(new TZov_ListeDeroulante, contenu, 20, 16, 200, 72);
    FLsFamille->SetTitre(Traduire("Périodicité"));
    FLsFamille->SetAvecVide(false);
    FLsFamille->SetAvecCode(false);
    FChCode = xPlacer(new TZov_Champ, contenu, 240, 16, 260, 72);
    FChCode->SetTitre(Traduire("Code"));
    FChCode->SetObligatoire(true);
    FChCode->SetLongueurMax(20);
    FChCode->SetMajuscules(true);
    FChCode->SetMessage(Traduire("Les devis le portent ; renommé, il les suit"));
    FChLibelle = xPlacer(new TZov_Champ, contenu, 520, 16, 380, 72);
    FChLibelle->SetTitre(Traduire("Libellé"));
    FChLibelle->SetLongueurMax(60);
    FChLibelle->SetMessage(Traduire("Vide : il se compose d'après les réglages"));

    FNbIntervalle = xPlacer(new TZov_Nombre, contenu, 20, 100, 140, 72);
    FNbIntervalle->SetTitre(Traduire("Tous les"));
    FNbIntervalle->SetDecimales(0);
    // There is a maximum but no minimum here: LireEcran turns an interval of 0 into 1.
    FNbIntervalle->SetMaximum(999);
    FLsOrdinal = xPlacer(new TZov_ListeDeroulante, contenu, 180, 100, 200, 72);
    FLsOrdinal->SetTitre(Traduire("Quand, dans le mois"));
    FLsOrdinal->SetAvecVide(false);
    FLsOrdinal->SetAvecCode(false);
    // The codes are the values of Ordinal as stored: 0 for a fixed date, 1 to 4 for the first to
    // the fourth weekday, 5 for the last. LireEcran converts them back to numbers.
    FLsOrdinal->Definir({{QStringLiteral("0"), Traduire("Une date fixe")},
                         {QStringLiteral("1"), Traduire("Le 1er")},
                         {QStringLiteral("2"), Traduire("Le 2e")},
                         {QStringLiteral("3"), Traduire("Le 3e")},
                         {QStringLiteral("4"), Traduire("Le 4e")},
                         {QStringLiteral("5"), Traduire("Le dernier")}});
    FNbJourMois = xPlacer(new TZov_Nombre, contenu, 400, 100, 160, 72);
    FNbJourMois->SetTitre(Traduire("Le jour du mois"));
    FNbJourMois->SetDecimales(0);
    FNbJourMois->SetMaximum(31);
    FNbJourMois->SetMessage(Traduire("0 : le dernier jour du mois"));
    // Sits on the same spot as the day of the month; MajAffichage shows one or the other, never
    // both.
    FLsJourSemaine = xPlacer(new TZov_ListeDeroulante, contenu, 400, 100, 200, 72);
    FLsJourSemaine->SetTitre(Traduire("Jour de la semaine"));
    FLsJourSemaine->SetAvecVide(false);
    FLsJourSemaine->SetAvecCode(false);
    for (int j = 1; j <= 7; ++j)
        FLsJourSemaine->Ajouter(QString::number(j), NomJour(j));

    // The rows below the second are placed by Disposer, after the family.
    FEtiJours = xPlacer(new TZov_Etiquette, contenu, 0, 0, 600, 22);
    FEtiJours->SetTexte(Traduire("Les jours de la semaine"));
    // The order of creation is the order of the bits: box 0 carries day 1 and stands for bit 0 of
    // JoursSemaine. Poser and LireEcran rely on it.
    for (int j = 1; j <= 7; ++j) {
        auto* c = xPlacer(new TZov_Case, contenu, 0, 0, 120, 24);
        c->SetLibelle(NomJour(j));
        FCbJours << c;
    }
    FEtiMois = xPlacer(new TZov_Etiquette, contenu, 0, 0, 600, 22);
    static const char* const mois[] = {"janv.", "févr.", "mars", "avr.", "mai", "juin",
                                       "juil.", "août", "sept.", "oct.", "nov.", "déc."};
    // As for the days, the index in FCbMois is the bit number in Mois, so the names must stay in
    // calendar order.
    for (int m = 0; m < 12; ++m) {
        auto* c = xPlacer(new TZov_Case, contenu, 0, 0, 72, 24);
        c->SetLibelle(Traduire(QString::fromUtf8(mois[m])));
        FCbMois << c;
    }
    FCbReport = xPlacer(new TZov_Case, contenu, 0, 0, 600, 24);
    FCbReport->SetLibelle(Traduire("Une échéance un samedi ou un dimanche se reporte au lundi"));
    FCbActif = xPlacer(new TZov_Case, contenu, 0, 0, 600, 24);
    FCbActif->SetLibelle(Traduire("Proposée à la saisie"));
    FEtiApercu = xPlacer(new TZov_Etiquette, contenu, 0, 0, 880, 44);
    FEtiApercu->SetRole(TxRoleTexte::rtFaible);
    FEtiApercu->SetMultiligne(true);
    FBtApercu = AjouterBouton(contenu, Traduire("Voir les prochaines échéances"), 0, 0, 260, TxGenreBouton::gbSecondaire);
    FBtApercu->OnClick = [this](QObject*) { Apercu(); };
    // Both lists share one handler, which tells them apart by the sender: the family brings its
    // presets, the ordinal only changes what is shown.
    FLsFamille->OnSelection = [this](QObject* e) { FamilleChangee(e); };
    FLsOrdinal->OnSelection = [this](QObject* e) { FamilleChangee(e); };
    Disposer();

    DefinirTailleNaturelle(LargeurFenetre, HauteurFenetre);
    SurveillerControles(this);
}

// The days or the months the family asks (a daily one neither), then the
// rest below them without a gap; the page is as tall as what it shows.
void TxVueFichePeriodicite::Disposer()
{
    QWidget* contenu = FContenuGeneral;
    // The second fixed row starts at 100 and is 72 high, so it ends at 172; the movable part
    // begins 14 below.
    int y = 186;
    auto rangee = [&](TZov_Etiquette* titre, const QVector<TZov_Case*>& cases, int pas, int largeur) {
        // Tests isHidden, not isVisible: a child of a window not yet shown is never visible, and
        // its row would be skipped on loading. A hidden row leaves y where it was, so what follows
        // moves up.
        if (titre->isHidden())
            return;
        xPlacer(titre, contenu, 20, y, 600, 22);
        for (int i = 0; i < cases.size(); ++i)
            xPlacer(cases[i], contenu, 20 + i * pas, y + 24, largeur, 24);
        y += 64;
    };
    // Seven boxes at a step of 125 end at 890 and twelve months at a step of 74 end at 906, both
    // within the page width of 920.
    rangee(FEtiJours, FCbJours, 125, 120);
    rangee(FEtiMois, FCbMois, 74, 72);
    xPlacer(FCbReport, contenu, 20, y, 600, 24);
    xPlacer(FCbActif, contenu, 20, y + 30, 600, 24);
    xPlacer(FEtiApercu, contenu, 20, y + 68, 880, 44);
    xPlacer(FBtApercu, contenu, 20, y + 118, 260, Mesures().HauteurBouton);
    // With one row shown, y is 186 + 64 = 250 and the height 416, which is HauteurPage. A daily
    // record has no row and needs 352, so the least height applies.
    contenu->setMinimumSize(Echelle(920), Echelle(std::max(y + 166, HauteurPage)));
}

// Fills the controls from a record without applying the presets; the caller then runs
// MajAffichage. FEnPose must be up before the first control is touched, otherwise choosing the
// family could overwrite the record's own settings and mark the form as modified.
void TxVueFichePeriodicite::Poser(const TxPeriodicite& p)
{
    FEnPose = true;
    // A daily one is offered only to a record that already is.
    QVector<TxCodeLibelle> familles;
    if (p.Famille == QLatin1String("JOUR"))
        familles.push_back({QStringLiteral("JOUR"), Traduire("Quotidienne")});
    familles << TxCodeLibelle{QStringLiteral("SEMAINE"), Traduire("Hebdomadaire")}
             << TxCodeLibelle{QStringLiteral("MOIS"), Traduire("Mensuelle")}
             << TxCodeLibelle{QStringLiteral("SEMESTRE"), Traduire("Semestrielle")}
             << TxCodeLibelle{QStringLiteral("AN"), Traduire("Annuelle")};
    FLsFamille->Definir(familles);
    // Must follow Definir, since the code is picked among the entries just given.
    FLsFamille->ChoisirCode(FamilleDeLaFiche(p));
    FChCode->SetTexte(p.Code);
    FChLibelle->SetTexte(p.Libelle);
    FNbIntervalle->SetValeur(p.Intervalle);
    FNbJourMois->SetValeur(p.JourMois);
    // Clamped so that a stored value outside the list still selects an entry: an ordinal of 7
    // shows as 5, the last one, and a weekday of 0 as day 1.
    FLsOrdinal->ChoisirCode(QString::number(std::clamp(p.Ordinal, 0, 5)));
    FLsJourSemaine->ChoisirCode(QString::number(std::clamp(p.JourSemaine, 1, 7)));
    for (int i = 0; i < 7; ++i)
        FCbJours[i]->SetCoche(p.JoursSemaine & (1 << i));
    for (int i = 0; i < 12; ++i)
        FCbMois[i]->SetCoche(p.Mois & (1 << i));
    FCbReport->SetCoche(p.ReportOuvre);
    FCbActif->SetCoche(p.Actif);
    FEnPose = false;
}

void TxVueFichePeriodicite::Charger(const QString& cle)
{
    const int32_t id = IdDe(cle);
    FP = id <= 0 ? TxPeriodicites::Nouveau() : TxPeriodicites::Lire(id);
    Poser(FP);
    MajAffichage();
    // The preview of the record shown before is wiped first; a new record keeps it empty until the
    // button is clicked.
    FEtiApercu->SetTexte(QString());
    if (!FP.EstNouvelle())
        Apercu();
}

void TxVueFichePeriodicite::FamilleChangee(QObject* emetteur)
{
    // Presets apply only when the user picks a family. A change of ordinal, a loading or a filling
    // by code goes straight to MajAffichage.
    if (emetteur == FLsFamille && !EnChargement() && !FEnPose) {
        TxPeriodicite p = LireEcran();
        // Read again from the list because LireEcran has already turned SEMESTRE into MOIS, and
        // the presets differ. Picking SEMESTRE gives an interval of 6, day 1, January and July.
        const QString famille = FLsFamille->Valeur();
        PreregleFamille(famille, p);
        p.Famille = famille;
        FEnPose = true;
        FNbIntervalle->SetValeur(p.Intervalle);
        // Only the controls of the new family are reset: going to weekly leaves the months as they
        // were, and going to monthly leaves the days.
        if (famille == QLatin1String("SEMAINE")) {
            for (int i = 0; i < 7; ++i)
                FCbJours[i]->SetCoche(p.JoursSemaine & (1 << i));
        } else {
            FLsOrdinal->ChoisirCode(QStringLiteral("0"));
            FNbJourMois->SetValeur(p.JourMois);
            for (int i = 0; i < 12; ++i)
                FCbMois[i]->SetCoche(p.Mois & (1 << i));
        }
        FEnPose = false;
        MarquerModifiee();
    }
    MajAffichage();
}

void TxVueFichePeriodicite::MajAffichage()
{
    // Half-yearly shows the same controls as monthly; yearly shares them too, but with its own
    // heading and unit.
    QString f = FLsFamille->Valeur();
    if (f == QLatin1String("SEMESTRE"))
        f = QStringLiteral("MOIS");
    const bool mensuelle = f == QLatin1String("MOIS") || f == QLatin1String("AN");
    FNbIntervalle->SetMessage(f == QLatin1String("JOUR")      ? Traduire("jours")
                              : f == QLatin1String("SEMAINE") ? Traduire("semaines")
                              : f == QLatin1String("AN")      ? Traduire("ans")
                                                              : Traduire("mois"));
    const bool dateFixe = FLsOrdinal->Valeur() == QLatin1String("0");
    FLsOrdinal->setVisible(mensuelle);
    FNbJourMois->setVisible(mensuelle && dateFixe);
    FLsJourSemaine->setVisible(mensuelle && !dateFixe);
    const bool semaine = f == QLatin1String("SEMAINE");
    FEtiJours->setVisible(semaine);
    for (TZov_Case* c : std::as_const(FCbJours))
        c->setVisible(semaine);
    FEtiMois->setVisible(mensuelle);
    FEtiMois->SetTexte(f == QLatin1String("AN") ? Traduire("Le mois (le premier coché)") : Traduire("Les mois concernés"));
    for (TZov_Case* c : std::as_const(FCbMois))
        c->setVisible(mensuelle);
    // Comes last, because Disposer decides from the hidden state of the two headings which rows
    // take up room.
    Disposer();
}

// Builds the record the screen describes without touching FP. It starts from a copy of FP so that
// the id and whatever has no control here survive the save.
TxPeriodicite TxVueFichePeriodicite::LireEcran() const
{
    TxPeriodicite p = FP;
    p.Code = Rogner(FChCode->Texte());
    p.Libelle = Rogner(FChLibelle->Texte());
    p.Famille = FLsFamille->Valeur();
    // SEMESTRE is never stored. The interval comes from its own field, so 6 there is what brings
    // the record back as SEMESTRE.
    if (p.Famille == QLatin1String("SEMESTRE"))
        p.Famille = QStringLiteral("MOIS");
    p.Intervalle = int32_t(std::lround(FNbIntervalle->Valeur()));
    if (p.Intervalle <= 0)
        p.Intervalle = 1;
    p.Ordinal = Entier(FLsOrdinal->Valeur(), 0);
    p.JourMois = int32_t(std::lround(FNbJourMois->Valeur()));
    p.JourSemaine = Entier(FLsJourSemaine->Valeur(), 1);
    p.JoursSemaine = 0;
    // Days 1 and 3 ticked give 1 + 4 = 5.
    for (int i = 0; i < 7; ++i)
        if (FCbJours[i]->Coche())
            p.JoursSemaine |= 1 << i;
    p.Mois = 0;
    for (int i = 0; i < 12; ++i)
        if (FCbMois[i]->Coche())
            p.Mois |= 1 << i;
    // No month ticked means every month, so the mask is never stored empty.
    if (p.Mois == 0)
        p.Mois = TousLesMois;
    p.ReportOuvre = FCbReport->Coche();
    p.Actif = FCbActif->Coche();
    return p;
}

// Works on the controls as they stand, so the dates of unsaved settings can be seen. Outside
// loading, the text changes only on this call.
void TxVueFichePeriodicite::Apercu() { FEtiApercu->SetTexte(TexteApercuPeriodicite(LireEcran(), DateHeure::Aujourdhui())); }

bool TxVueFichePeriodicite::Valider()
{
    // The record's own id goes along so that its present code does not count as taken when it is
    // saved again.
    if (TxPeriodicites::CodePris(Rogner(FChCode->Texte()), FP.Id)) {
        FChCode->Refuser(Traduire("Ce code est déjà attribué"));
        FChCode->Focaliser();
        return false;
    }
    const QString refus = RefusPeriodicite(LireEcran());
    if (!refus.isEmpty()) {
        Alerter(TxPhrase::DuProgramme(refus));
        return false;
    }
    return true;
}

QString TxVueFichePeriodicite::Ecrire()
{
    TxPeriodicite p = LireEcran();
    TxPeriodicites::Enregistrer(p);
    // FP takes the record back after the save: the id of a new one and the label composed when the
    // field was left empty. The two fields are then rewritten from it so that the screen shows
    // what was stored.
    FP = p;
    FChLibelle->SetTexte(FP.Libelle);
    FChCode->SetTexte(FP.Code);
    TxReferences::ViderPeriodicites();
    return QString::number(FP.Id);
}

bool TxVueFichePeriodicite::SupprimerFiche() { return SupprimerSiLibre(FP.Id); }

// Titles read FP, not the controls, so a code being typed appears in them only after the save.
QString TxVueFichePeriodicite::TitreFiche()
{
    return FP.EstNouvelle() ? Traduire("Nouvelle périodicité") : FP.Code + QStringLiteral("  -  ") + FP.Libelle;
}

QString TxVueFichePeriodicite::SousTitreFiche()
{
    return FP.EstNouvelle() ? Traduire("Quand revient l'échéance d'un devis périodique")
                            : TxPeriodicites::LibelleFamille(FP.Famille);
}

QString TxVueFichePeriodicite::TitreOnglet() { return FP.EstNouvelle() ? Traduire("Nouvelle périodicité") : FP.Code; }

TxObjet TxVueFichePeriodicite::Designation() { return TxObjet::La(Traduire("périodicité")); }

} // namespace zov
