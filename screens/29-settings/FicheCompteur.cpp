/*
 * Shows one numbering counter, with its series and its history, and lets the user prepare changes
 * that are written only when the form is saved. Changing series and calibrating the value each go
 * through a modal dialog that returns a gesture; the form keeps both in FPrepare beside the values
 * loaded at the start. Labels, previews and the next number are computed from FCompteur, FSeries
 * and that preparation together. Before each gesture the counter is read again, and a series
 * changed meanwhile makes the form reload. Ecrire sends the preparation, rereads the stored state
 * and starts a fresh preparation. The text functions hold no state, so the dialogs and the form
 * can share them.
 */
#include "screens/29-settings/FicheCompteur.h"
#include "screens/29-settings/Compteurs.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/foundation/MessagesErreur.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace zov {

namespace {

// Highest value a calibration accepts, checked when the dialog is confirmed.
constexpr qint64 CalageMax = 999999999999LL;
// Ceiling used while reading the field. It lies above CalageMax, so a huge entry stays too high
// and is refused instead of turning into an acceptable number, and it is still small enough for a
// double to hold exactly.
constexpr qint64 CalageLu = 1000000000000000LL;

// A date without a positive day number counts as absent and gives an empty text, which leaves the
// grid cell blank.
QString Horodatage(DateHeure d)
{
    return d.Jours() > 0 ? d.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString();
}

QString Jour(DateHeure d) { return d.Jours() > 0 ? d.VersDate().toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// Wraps the number as a 64-bit variant for Format: calibration values reach twelve digits, beyond
// what a 32-bit integer holds.
QVariant V64(qint64 v) { return QVariant::fromValue<qlonglong>(v); }

// Prefixes are compared without outer blanks and without case: « fac » equals « FAC », and two
// blank prefixes are the same series, the one without a prefix.
bool MemePrefixe(const QString& a, const QString& b) { return Rogner(a).compare(Rogner(b), Qt::CaseInsensitive) == 0; }

// Sets text and colour together. The colour is reset when there is no alert, otherwise a label
// would stay red after the mistake is corrected.
void Colorer(TZov_Etiquette* e, const QString& texte, bool alerte)
{
    e->SetTexte(texte);
    e->SetCouleur(alerte ? Couleurs().Danger : clNone);
}

// A page holding a title and a read-only grid that fills the rest.
TZov_Tableau* PageGrille(TxVueFiche* fiche, const QString& cle, const QString& titre, int glyphe, const QString& titreGrille,
                         const QString& vide, const QVector<TxColonneTableau>& colonnes)
{
    // The page paints its own background from the theme. It starts without a parent and is handed
    // to the form's sections at the end, under the same key that names the grid.
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Fond));
    page->setPalette(pal);
    const int ppp = PixelsParPouce(fiche);
    auto* disposition = new QVBoxLayout(page);
    disposition->setContentsMargins(Echelle(20, ppp), Echelle(16, ppp), Echelle(20, ppp), Echelle(16, ppp));
    disposition->setSpacing(Echelle(10, ppp));
    auto* eti = new TZov_Etiquette(page);
    eti->SetRole(TxRoleTexte::rtTitre);
    eti->SetTexte(titreGrille);
    eti->setFixedHeight(Echelle(22, ppp));
    disposition->addWidget(eti);
    auto* t = new TZov_Tableau(page);
    t->setObjectName(cle);
    t->DefinirColonnes(colonnes);
    t->SetLectureSeule(true);
    t->SetLignesLibres(false);
    t->SetMessageVide(vide);
    // The stretch factor gives the grid all the height left under the title.
    disposition->addWidget(t, 1);
    fiche->Sections()->Ajouter(cle, titre, page, glyphe);
    return t;
}

// Builds a locked column. The key stays untranslated because CelluleSerie and CelluleJournal
// compare it literally; only the title is translated. The last argument is used for the numeric
// columns of the history.
TxColonneTableau Fixe(const char* cle, const char* titre, int largeur, bool droite = false)
{
    TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), Traduire(QString::fromUtf8(titre)), largeur, ceFige);
    c.Fixe = true;
    c.Droite = droite;
    return c;
}

// The height of a wrapped label, at 96 dpi.
int HauteurEtiquette(TZov_Etiquette* e, const QString& texte, int largeur, int ppp)
{
    // Takes the larger of the measured text and the real label, brought back to 96 dpi: 60 pixels
    // at 144 dpi count as 40. The dialogs stack their fields under this height, so an
    // underestimate would make them overlap. The inner maximum avoids a division by zero.
    return std::max(HauteurTexte(texte, largeur), e->height() * 96 / std::max(ppp, 1));
}

} // namespace

// ----- Texts ------------------------------------------------------------------------------

QString TexteSuiteCompteur(const TxCompteur& c)
{
    // Without a loaded counter there is nothing to explain, and the label stays empty.
    if (!c.Existant)
        return {};
    // The rule enforces four digits: the sentence says so.
    return c.SequenceContinue
        ? Traduire("Suite continue, imposée par la loi : chaque numéro est attribué à la validation, sans trou ni doublon ; le "
                   "document ne se supprime ni ne se renumérote. Quatre chiffres au moins. Ce réglage ne se retire pas.")
        : Traduire("Sans suite continue imposée : la loi ne l'exige que des factures, avoirs et factures d'acompte que nous "
                   "émettons.");
}

// Describes the stored series, not the prepared one. Three cases: no number yet, a last number
// with its date, or a last number alone. The number of series is added only from two up, since a
// single one is already described.
QString TexteSerieCompteur(const TxCompteur& c, int nbSeries)
{
    if (!c.Existant)
        return {};
    QString s = c.Valeur <= 0
        ? Format(Traduire("Préfixe %s - aucun numéro encore attribué dans cette série."), {LibellePrefixeCompteur(c.Prefixe)})
        : c.DernierLe.Jours() > 0
        ? Format(Traduire("Préfixe %s - dernier numéro attribué : %s, le %s."),
                 {LibellePrefixeCompteur(c.Prefixe), c.DernierNumero(), Horodatage(c.DernierLe)})
        // A calibrated value was never attributed by a document: no date to give.
        : Format(Traduire("Préfixe %s - dernier numéro attribué : %s."), {LibellePrefixeCompteur(c.Prefixe), c.DernierNumero()});
    if (nbSeries > 1)
        s += u' ' + Format(Traduire("%d séries en tout, listées dans « Séries »."), {nbSeries});
    return s;
}

// One line per pending change, in the order series, calibration, then notice. A change to series
// 27 with a calibration at 150 gives two lines; with nothing pending the text is empty.
QString TexteAttenteCompteur(const TxEnregistrementCompteur& e, const QString& avis)
{
    QStringList l;
    if (e.Serie.Prevu) {
        // A series without prefix is a valid target, so it needs its own sentence rather than a
        // blank in the middle of the other one.
        const QString p = Rogner(e.Serie.Prefixe);
        l << (p.isEmpty() ? Traduire("Série sans préfixe - sera appliquée à l'enregistrement.")
                          : Format(Traduire("Série %s - sera appliquée à l'enregistrement."), {p}));
    }
    if (e.Calage.Prevu)
        l << Format(Traduire("Calage à %d - sera appliqué à l'enregistrement."), {V64(e.Calage.Valeur)});
    if (!avis.isEmpty())
        l << avis;
    return l.join(QStringLiteral("\r\n"));
}

// Turns the field into a whole length between 0 and 99: empty or negative gives 0, 4 stays 4, 150
// gives 99. Bounding before the conversion keeps it within the integer; whether the length is
// allowed is decided later by ControlerLongueur.
int32_t LongueurDeSaisie(bool vide, double valeur)
{
    if (vide || valeur < 0)
        return 0;
    if (valeur > 99)
        return 99;
    return int32_t(std::lround(valeur));
}

// Same principle for a calibration value: empty or negative gives 0, which the dialog refuses, and
// anything above the ceiling becomes the ceiling. The bound comes before llround, whose result is
// not defined for a double too large for its type.
qint64 ValeurDeCalage(bool vide, double valeur)
{
    if (vide || valeur < 0)
        return 0;
    if (valeur > double(CalageLu))
        return CalageLu;
    return qint64(std::llround(valeur));
}

// Gives the text of one cell of the series grid, found by column key rather than position, so
// columns can be reordered. A row out of range or an unknown key gives an empty cell.
QString CelluleSerie(const QVector<TxSerieCompteur>& series, int ligne, const QString& cle)
{
    if (ligne < 0 || ligne >= series.size())
        return {};
    const TxSerieCompteur& s = series[ligne];
    if (cle == QLatin1String("PREFIXE"))
        return LibellePrefixeCompteur(s.Prefixe);
    if (cle == QLatin1String("DERNIER"))
        return s.Dernier.isEmpty() ? Traduire("aucun") : s.Dernier;
    if (cle == QLatin1String("PREMIER_LE"))
        return Horodatage(s.PremierLe);
    if (cle == QLatin1String("DERNIER_LE"))
        return Horodatage(s.DernierLe);
    if (cle == QLatin1String("PROCHAIN"))
        return s.Prochain;
    // The current series comes first: it has usually been used too, and « en cours » is the more
    // useful state. A series neither current nor used shows nothing.
    if (cle == QLatin1String("ETAT"))
        return s.Courante ? Traduire("en cours") : s.DejaUtilisee ? Traduire("déjà utilisée") : QString();
    return {};
}

// Same contract as CelluleSerie, for the history: one line per recorded change, with the prefix
// and value before and after.
QString CelluleJournal(const QVector<TxLigneJournalCompteur>& journal, int ligne, const QString& cle)
{
    if (ligne < 0 || ligne >= journal.size())
        return {};
    const TxLigneJournalCompteur& j = journal[ligne];
    if (cle == QLatin1String("QUAND"))
        return Horodatage(j.Horodatage);
    // Both the user id and the code must be missing for a line to be shown as coming from a
    // script; a code alone is still displayed.
    if (cle == QLatin1String("QUI"))
        return j.IdUtilisateur <= 0 && Rogner(j.UtilisateurCode).isEmpty() ? Traduire("(script)") : j.UtilisateurCode;
    if (cle == QLatin1String("PREFIXE_AVANT"))
        return LibellePrefixeCompteur(j.AncienPrefixe);
    if (cle == QLatin1String("PREFIXE_APRES"))
        return LibellePrefixeCompteur(j.NouveauPrefixe);
    if (cle == QLatin1String("VALEUR_AVANT"))
        return QString::number(j.AncienneValeur);
    if (cle == QLatin1String("VALEUR_APRES"))
        return QString::number(j.NouvelleValeur);
    if (cle == QLatin1String("MOTIF"))
        return j.Motif;
    return {};
}

// The current series is refused in two ways. If a change is already prepared, choosing the current
// series would mean giving it up, and the text points to the command that does so; otherwise there
// is simply nothing to change.
QString RefusSerieCourante(bool attente)
{
    return attente ? Traduire("C'est la série en cours : pour renoncer au changement préparé, « Annuler les modifications » "
                              "sur la fiche.")
                   : Traduire("C'est la série en cours : rien à changer.");
}

namespace {

// The prefix rule, then the current series; empty when the prefix may be chosen.
QString RefusPrefixe(const TxCompteur& c, const QString& prefixe, bool attente, QString& normalise)
{
    // Leaves the cleaned prefix in normalise for the caller. The comparison after it uses that
    // form, so another spelling of the current prefix is recognised as the current series.
    const QString refus = TxCompteurs::ControlerPrefixe(prefixe, normalise);
    if (!refus.isEmpty())
        return refus;
    if (MemePrefixe(normalise, c.Prefixe))
        return RefusSerieCourante(attente);
    return {};
}

} // namespace

// Preview for the series dialog. It applies the same refusal as the confirmation, so what is
// announced while typing matches what is accepted. No choice yet gives a hint without alert; only
// a refused prefix raises it.
QString ApercuSerie(const TxCompteur& c, const QVector<TxSerieCompteur>& series, bool designe, const QString& prefixe,
                    bool attente, bool& alerte)
{
    alerte = false;
    if (!designe)
        return Traduire("Choisissez une série existante, ou tapez le préfixe d'une série neuve.");
    QString p;
    const QString refus = RefusPrefixe(c, prefixe, attente, p);
    if (!refus.isEmpty()) {
        alerte = true;
        return refus;
    }
    for (const TxSerieCompteur& s : series) {
        // A series neither stored nor used does not count as existing; its prefix falls through to
        // the last sentence, as a new series.
        if (!(s.Enregistree || s.DejaUtilisee) || !MemePrefixe(s.Prefixe, p))
            continue;
        // A series at 0 starts at 1. One at 42 resumes after its last number, so the next is 43.
        if (s.Valeur <= 0)
            return Format(Traduire("Série existante, encore vide : le premier numéro sera %s."),
                          {TxCompteurs::FormaterNumero(p, c.Longueur, 1)});
        return Format(Traduire("Série existante : elle reprend où elle en était, après le %s ; le prochain sera %s."),
                      {s.Dernier, TxCompteurs::FormaterNumero(p, c.Longueur, s.Valeur + 1)});
    }
    return Format(Traduire("Série neuve : elle commencera à %s."), {TxCompteurs::FormaterNumero(p, c.Longueur, 1)});
}

// Builds the series offered in the dialog. The current one is left out, as choosing it would be
// refused, and so are those neither stored nor ever used.
QVector<TxCodeLibelle> ChoixSeries(const QVector<TxSerieCompteur>& series)
{
    QVector<TxCodeLibelle> r;
    for (const TxSerieCompteur& s : series) {
        if (s.Courante || !(s.Enregistree || s.DejaUtilisee))
            continue;
        const QString p = Rogner(s.Prefixe);
        // Without a stored record, an unprefixed series is not offered in the list.
        if (!s.Enregistree && p.isEmpty())
            continue;
        TxCodeLibelle e;
        e.Code = p;
        // The code stays empty for the series without prefix, as it is the value read back; only
        // the displayed text says « (aucun) ».
        e.Affichage = p.isEmpty() ? Traduire("(aucun)") : p;
        if (s.Valeur >= 1)
            e.Libelle = Format(Traduire("jusqu'au %s, servi le %s"), {s.Dernier, Jour(s.DernierLe)});
        else
            e.Libelle = s.Enregistree ? Traduire("aucun numéro encore") : Traduire("déjà utilisée, aucun numéro attribué");
        r << e;
    }
    return r;
}

// Preview of a calibration. With the counter at 120, typing 150 announces number 151, while 100 or
// 120 raises the alert, since going back would give out numbers twice. An empty field is read as 0
// and gets a hint, not an alert.
QString ApercuCalage(const TxCompteur& c, qint64 valeur, bool& alerte)
{
    alerte = false;
    if (valeur <= 0)
        return Traduire("Tapez le dernier numéro à considérer comme attribué : le suivant partira de là.");
    if (valeur > c.Valeur)
        return Format(Traduire("Le prochain numéro sera %s."), {TxCompteurs::FormaterNumero(c.Prefixe, c.Longueur, valeur + 1)});
    alerte = true;
    return Format(Traduire("Plus haute que %d : une série ne redescend jamais, le numéro suivant serait un doublon."),
                  {V64(c.Valeur)});
}

// ----- The series dialog --------------------------------------------------------------------

bool DemanderChangementSerie(const TxCompteur& c, const QString& avertissement, TxGesteCompteur& geste)
{
    QVector<TxSerieCompteur> series;
    // The series are read before the window is built. If that fails, the error is shown and the
    // function returns false with the gesture untouched, as for a cancellation.
    try {
        series = TxCompteurs::Series(c.Code);
    } catch (const std::exception& e) {
        MontrerException(e, {},
                         EchecDe(Traduire("La lecture"), TxObjet::Les(Format(Traduire("séries du compteur « %s »"), {c.Libelle}))));
        return false;
    }
    // Remembers whether a change was already prepared when the dialog opened; the wording of the
    // refusal for the current series depends on it.
    const bool attente = geste.Prevu;
    std::unique_ptr<TxFenetreDialogue> f(
        CreerFenetreDialogue(Format(Traduire("Changer de série - %s"), {c.Libelle}), 600, 400));
    const int ppp = PixelsParPouce(f.get());
    // Two explanations, depending on whether the current series has given out a number. Since
    // their length varies, the fields below are placed from the measured height of the text.
    QString texte = c.Valeur > 0
        ? Format(Traduire("Série en cours : préfixe %s, dernier numéro attribué : %s. Une série existante reprend où elle en "
                          "était ; un préfixe neuf ouvre une série qui commence à 1. Rien ne se perd : la série quittée garde "
                          "sa valeur, on peut y revenir."),
                 {LibellePrefixeCompteur(c.Prefixe), c.DernierNumero()})
        : Format(Traduire("Série en cours : préfixe %s, aucun numéro encore attribué. Une série existante reprend où elle en "
                          "était ; un préfixe neuf ouvre une série qui commence à 1."),
                 {LibellePrefixeCompteur(c.Prefixe)});
    texte += u' ' + Traduire("Le changement s'appliquera à l'enregistrement de la fiche.");
    if (!avertissement.isEmpty())
        texte += QStringLiteral("\r\n\r\n") + avertissement;
    TZov_Etiquette* eti = AjouterEtiquette(f.get(), texte, 20, 16, 560, TxRoleTexte::rtCorps);
    int y = 16 + HauteurEtiquette(eti, texte, 560, ppp) + 28;

    const QVector<TxCodeLibelle> choix = ChoixSeries(series);
    auto* liste = xPlacer(new TZov_ListeDeroulante, f.get(), 20, y, 330, 72);
    liste->setObjectName(QStringLiteral("Liste"));
    liste->SetTitre(Traduire("Une série existante"));
    liste->SetModifiable(false);
    liste->SetAvecVide(false);
    liste->SetMessage(Traduire("Elle reprend où elle en était"));
    liste->Definir(choix);
    // Nothing is chosen at first, so the user has to designate a series; confirming at once is
    // answered by a refusal instead of taking the first entry.
    liste->SetIndexElement(-1);
    liste->SetIndication(choix.isEmpty() ? Traduire("Aucune autre série") : Traduire("Choisissez une série"));
    // Without another series the list is disabled, and the focus and the refusals then go to the
    // field for a new prefix.
    liste->setEnabled(!choix.isEmpty());
    auto* neuf = xPlacer(new TZov_Champ, f.get(), 366, y, 214, 72);
    neuf->setObjectName(QStringLiteral("Neuf"));
    neuf->SetTitre(Traduire("Ou un préfixe neuf"));
    neuf->SetLongueurMax(TxCompteurs::PrefixeMax);
    neuf->SetMajuscules(true);
    neuf->SetIndication(Traduire("27, FAC..."));
    neuf->SetMessage(Traduire("1 à 3 lettres ou chiffres"));
    y += 80;
    // The box exists only when the current series has a prefix; otherwise « no prefix » is already
    // the current series. The pointer stays null in that case, so each use below tests it.
    TZov_Case* sans = nullptr;
    if (!Rogner(c.Prefixe).isEmpty()) {
        sans = xPlacer(new TZov_Case, f.get(), 366, y - 4, 214, 24);
        sans->setObjectName(QStringLiteral("Sans"));
        sans->SetLibelle(Traduire("Sans préfixe : le numéro seul"));
        y += 28;
    }
    auto* motif = xPlacer(new TZov_Champ, f.get(), 20, y, 560, 72);
    motif->setObjectName(QStringLiteral("Motif"));
    motif->SetTitre(Traduire("Motif"));
    motif->SetObligatoire(true);
    motif->SetLongueurMax(TxCompteurs::MotifMax);
    motif->SetIndication(Traduire("Année 2027, facture de décembre oubliée..."));
    motif->SetMessage(Traduire("Il reste au journal du compteur"));
    y += 80;

    // The gesture prepared before shows again, before any handler listens.
    if (geste.Prevu) {
        // The prepared prefix goes back to the input it fits: the list if it is there, else the
        // field for a new prefix, or the box when the prefix is empty and the box exists.
        int trouve = -1;
        if (liste->isEnabled())
            for (int k = 0; k < liste->NbElements(); ++k)
                if (MemePrefixe(liste->Element(k).Code, geste.Prefixe)) {
                    trouve = k;
                    break;
                }
        if (trouve >= 0)
            liste->SetIndexElement(trouve);
        else if (!Rogner(geste.Prefixe).isEmpty() || !sans)
            neuf->SetTexte(geste.Prefixe);
        else
            sans->SetCoche(true);
        motif->SetTexte(geste.Motif);
    }

    TZov_Etiquette* apercu = AjouterEtiquette(f.get(), QString(), 20, y, 560, TxRoleTexte::rtCorps);
    apercu->setObjectName(QStringLiteral("Apercu"));
    apercu->SetMultiligne(true);
    apercu->resize(Echelle(560, ppp), Echelle(40, ppp));

    // Finds the designated prefix among the three inputs, the box first, then the typed prefix,
    // then the list. It returns false when none is filled, leaving the argument unchanged. An
    // empty prefix with true is a real choice, so callers must test the result and not the text.
    auto designe = [=](QString& prefixe) {
        if (sans && sans->Coche()) {
            prefixe.clear();
            return true;
        }
        if (!Rogner(neuf->Texte()).isEmpty()) {
            prefixe = Rogner(neuf->Texte());
            return true;
        }
        if (liste->IndexElement() >= 0) {
            prefixe = liste->Valeur();
            return true;
        }
        return false;
    };
    // Recomputes the preview from the inputs. The lambda keeps its own copies of the counter and
    // the series, as the handlers below carry it with them.
    auto changer = [=] {
        QString p;
        const bool d = designe(p);
        bool alerte = false;
        const QString t = ApercuSerie(c, series, d, p, attente, alerte);
        Colorer(apercu, t, alerte);
    };
    // Set while one handler clears the other inputs, so the events this raises do not clear inputs
    // in turn. The handlers capture it by reference because they must all see the same flag; the
    // rest is captured by value.
    bool enMaj = false;
    liste->OnSelection = [=, &enMaj](QObject*) {
        // Losing the selection must not erase the other inputs: it happens precisely when one of
        // them has just been filled. Only the preview is refreshed.
        if (enMaj || liste->IndexElement() < 0)
            return changer();
        enMaj = true;
        neuf->SetTexte(QString());
        if (sans)
            sans->SetCoche(false);
        enMaj = false;
        changer();
    };
    neuf->OnChange = [=, &enMaj](QObject*) {
        // Only a prefix with content takes over. Emptying the field leaves a series chosen in the
        // list in place.
        if (!enMaj && !Rogner(neuf->Texte()).isEmpty()) {
            enMaj = true;
            liste->SetIndexElement(-1);
            if (sans)
                sans->SetCoche(false);
            enMaj = false;
        }
        changer();
    };
    if (sans)
        sans->OnChange = [=, &enMaj](QObject*) {
            // Checking the box clears the two other inputs; unchecking it only refreshes the
            // preview, which then falls back on what the others hold.
            if (!enMaj && sans->Coche()) {
                enMaj = true;
                neuf->SetTexte(QString());
                liste->SetIndexElement(-1);
                enMaj = false;
            }
            changer();
        };
    // Typing in the list's own edit box also makes it the active input. The textEdited signal
    // comes from the user's typing and not from setText, so program changes do not pass here.
    if (liste->Edit())
        QObject::connect(liste->Edit(), &QLineEdit::textEdited, f.get(), [=, &enMaj](const QString& t) {
            if (!enMaj && !Rogner(t).isEmpty()) {
                enMaj = true;
                if (!neuf->Texte().isEmpty())
                    neuf->SetTexte(QString());
                if (sans)
                    sans->SetCoche(false);
                enMaj = false;
            }
            changer();
        });
    // First preview, needed for a gesture restored above, since the handlers were not yet
    // connected when it was put back.
    changer();

    y += 48;
    AjouterBouton(f.get(), Traduire("Annuler"), 310, y, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    AjouterBouton(f.get(), Traduire("Changer de série"), 430, y, 150, TxGenreBouton::gbPrimaire)->SetModalResult(mrOk);
    // The height follows y, which depends on the length of the text and on the presence of the
    // box.
    f->setFixedSize(Echelle(600, ppp), Echelle(y + Mesures().HauteurBouton + 16, ppp));
    if (liste->isEnabled())
        liste->Focaliser();
    else
        neuf->Focaliser();

    // A refusal shows the same window again, with the entries kept and the faulty field focused.
    // Only a cancellation or a complete, valid entry leaves the loop.
    for (;;) {
        if (MontrerModal(f.get()) != mrOk)
            return false;
        QString p;
        if (!designe(p)) {
            if (liste->isEnabled()) {
                liste->Refuser(Traduire("Choisissez une série, ou tapez un préfixe neuf"));
                liste->Focaliser();
            } else {
                neuf->Refuser(Traduire("Tapez le préfixe de la série"));
                neuf->Focaliser();
            }
            continue;
        }
        // The rule is applied again on confirmation, because the preview only informs and blocks
        // nothing. It also yields the normalised prefix that is stored in the gesture.
        QString normalise;
        const QString refus = RefusPrefixe(c, p, attente, normalise);
        if (!refus.isEmpty()) {
            // The refusal is shown on the field for a new prefix if it contains something,
            // otherwise on the list.
            TZov_ChampBase* champ = Rogner(neuf->Texte()).isEmpty() ? static_cast<TZov_ChampBase*>(liste) : neuf;
            champ->Refuser(refus);
            champ->SetMessageDetail(refus);
            champ->Focaliser();
            continue;
        }
        const QString refusMotif = TxCompteurs::ControlerMotif(motif->Texte());
        if (!refusMotif.isEmpty()) {
            motif->Refuser(Traduire("Obligatoire : il reste au journal"));
            motif->SetMessageDetail(refusMotif);
            motif->Focaliser();
            continue;
        }
        // The caller's gesture is written only here, after the checks, so a cancelled dialog
        // leaves an earlier preparation intact.
        geste.Prevu = true;
        geste.Prefixe = normalise;
        // A change of series carries no value: the series reached goes on from its own.
        geste.Valeur = 0;
        geste.Motif = Rogner(motif->Texte());
        return true;
    }
}

// ----- The calibration dialog ---------------------------------------------------------------

bool DemanderCalage(const TxCompteur& c, TxGesteCompteur& geste)
{
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(Format(Traduire("Caler la valeur - %s"), {c.Libelle}), 560, 400));
    const int ppp = PixelsParPouce(f.get());
    // The series' name opens the sentence.
    QString serie = TxCompteurs::LibelleSerie(c.Prefixe);
    // The test protects the access to the first character, which an empty text does not have.
    if (!serie.isEmpty())
        serie[0] = serie[0].toUpper();
    QString texte = c.Valeur <= 0
        ? Format(Traduire("%s : aucun numéro encore attribué. Donnez le dernier numéro à considérer comme attribué : le suivant "
                          "partira de là."),
                 {serie})
        : Format(Traduire("%s : le dernier numéro attribué est le %s. Donnez le dernier numéro à considérer comme attribué, "
                          "plus haut : le suivant partira de là."),
                 {serie, c.DernierNumero()});
    texte += u' ' + Traduire("Réservé à la reprise d'un historique : pour changer d'année, c'est « Changer de série... ».") + u' '
        + Traduire("Le calage s'appliquera à l'enregistrement de la fiche.");
    // In a continuous sequence the skipped numbers remain a visible gap, so the user is warned on
    // opening and asked again on confirmation.
    if (c.SequenceContinue)
        texte += QStringLiteral("\r\n\r\n")
            + Traduire("Ce document suit une numérotation continue : les numéros sautés ne seront jamais attribués, et le trou "
                       "se verra.");
    TZov_Etiquette* eti = AjouterEtiquette(f.get(), texte, 20, 16, 520, TxRoleTexte::rtCorps);
    int y = 16 + HauteurEtiquette(eti, texte, 520, ppp) + 28;

    auto* valeur = xPlacer(new TZov_Nombre, f.get(), 20, y, 220, 72);
    valeur->setObjectName(QStringLiteral("Valeur"));
    valeur->SetTitre(Traduire("Dernier numéro attribué"));
    valeur->SetDecimales(0);
    // Shown without thousands separators, like a document number; zero appears as an empty field
    // so that the mandatory value has to be typed.
    valeur->SetAvecGroupes(false);
    valeur->SetZeroVide(true);
    valeur->SetObligatoire(true);
    valeur->SetValeur(0);
    valeur->SetMessage(Format(Traduire("Plus haut que %d"), {V64(c.Valeur)}));
    y += 80;
    auto* motif = xPlacer(new TZov_Champ, f.get(), 20, y, 520, 72);
    motif->setObjectName(QStringLiteral("Motif"));
    motif->SetTitre(Traduire("Motif"));
    motif->SetObligatoire(true);
    motif->SetLongueurMax(TxCompteurs::MotifMax);
    motif->SetIndication(Traduire("Reprise des numéros de l'ancien logiciel..."));
    motif->SetMessage(Traduire("Il reste au journal du compteur"));
    y += 80;
    // Shows a calibration prepared earlier. A value outside the accepted range is not put back,
    // but the reason is.
    if (geste.Prevu) {
        if (geste.Valeur >= 1 && geste.Valeur <= CalageMax)
            valeur->SetValeur(double(geste.Valeur));
        motif->SetTexte(geste.Motif);
    }
    TZov_Etiquette* apercu = AjouterEtiquette(f.get(), QString(), 20, y, 520, TxRoleTexte::rtCorps);
    apercu->setObjectName(QStringLiteral("Apercu"));
    apercu->SetMultiligne(true);
    apercu->resize(Echelle(520, ppp), Echelle(40, ppp));
    // One reading of the field for both the preview and the confirmation, with the same rounding
    // and the same bounds.
    auto saisie = [valeur] { return ValeurDeCalage(valeur->EstVide(), valeur->Valeur()); };
    auto changer = [=] {
        bool alerte = false;
        const QString t = ApercuCalage(c, saisie(), alerte);
        Colorer(apercu, t, alerte);
    };
    valeur->OnChange = [=](QObject*) { changer(); };
    changer();

    y += 48;
    AjouterBouton(f.get(), Traduire("Annuler"), 270, y, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    AjouterBouton(f.get(), Traduire("Caler la valeur"), 390, y, 150, TxGenreBouton::gbPrimaire)->SetModalResult(mrOk);
    f->setFixedSize(Echelle(560, ppp), Echelle(y + Mesures().HauteurBouton + 16, ppp));
    valeur->Focaliser();

    for (;;) {
        if (MontrerModal(f.get()) != mrOk)
            return false;
        const qint64 n = saisie();
        // The value must be strictly above the last number given out. This also refuses an empty
        // field, read as 0, since a counter without numbers is at 0.
        if (n <= c.Valeur) {
            valeur->Refuser(Format(Traduire("Plus haut que %d"), {V64(c.Valeur)}));
            valeur->Focaliser();
            continue;
        }
        if (n > CalageMax) {
            valeur->Refuser(Format(Traduire("Au plus %d"), {V64(CalageMax)}));
            valeur->Focaliser();
            continue;
        }
        const QString refusMotif = TxCompteurs::ControlerMotif(motif->Texte());
        if (!refusMotif.isEmpty()) {
            motif->Refuser(Traduire("Obligatoire : il reste au journal"));
            motif->SetMessageDetail(refusMotif);
            motif->Focaliser();
            continue;
        }
        // Asked last, once the entry is otherwise valid. From 120 to 150, the message goes from
        // number 121 to number 151 and announces 30 numbers never given out, 121 to 150. Declining
        // returns to the dialog.
        if (c.SequenceContinue
            && !Confirmer(Format(Traduire("Sauter de %s à %s laisse %d numéros jamais attribués dans une suite continue. Caler "
                                          "quand même ?"),
                                 {TxCompteurs::FormaterNumero(c.Prefixe, c.Longueur, c.Valeur + 1),
                                  TxCompteurs::FormaterNumero(c.Prefixe, c.Longueur, n + 1), V64(n - c.Valeur)}),
                          QString(), TxGenreBouton::gbDanger))
            continue;
        geste.Prevu = true;
        // Records the series the value applies to. The caller may have passed the prepared series
        // rather than the stored one, so this is the prefix received, not one read again.
        geste.Prefixe = c.Prefixe;
        geste.Valeur = n;
        geste.Motif = Rogner(motif->Texte());
        return true;
    }
}

// ----- The form ------------------------------------------------------------------------------

TxVueFicheCompteur::TxVueFicheCompteur(QWidget* parent) : TxVueFiche(parent)
{
    SetTitre(Traduire("Fiche compteur"));
    QWidget* p = AjouterPage(this, Traduire("Numérotation"), 800, 412, GlypheDocument, Qt::ScrollBarAsNeeded);
    FChDocument = xPlacer(new TZov_Champ, p, 20, 16, 400, 72);
    FChDocument->setObjectName(QStringLiteral("Document"));
    FChDocument->SetTitre(Traduire("Document"));
    FChCategorie = xPlacer(new TZov_Champ, p, 436, 16, 150, 72);
    FChCategorie->setObjectName(QStringLiteral("Categorie"));
    FChCategorie->SetTitre(Traduire("Catégorie"));
    FChCode = xPlacer(new TZov_Champ, p, 602, 16, 158, 72);
    FChCode->setObjectName(QStringLiteral("Code"));
    FChCode->SetTitre(Traduire("Code du compteur"));
    // These three fields only identify the counter; none of them is read back when saving.
    for (TZov_Champ* c : {FChDocument, FChCategorie, FChCode})
        c->SetLectureSeule(true);
    FEtiSuite = xPlacer(new TZov_Etiquette, p, 20, 92, 760, 36);
    FEtiSuite->SetRole(TxRoleTexte::rtFaible);
    FEtiSuite->SetMultiligne(true);
    xPlacer(new TZov_Filet, p, 20, 132, 760, 8);
    auto* titreSerie = xPlacer(new TZov_Etiquette, p, 20, 142, 760, 22);
    titreSerie->SetRole(TxRoleTexte::rtTitre);
    titreSerie->SetTexte(Traduire("Série en cours"));
    FEtiSerie = xPlacer(new TZov_Etiquette, p, 20, 166, 760, 36);
    FEtiSerie->setObjectName(QStringLiteral("Serie"));
    FEtiSerie->SetMultiligne(true);
    FBtSerie = xPlacer(new TZov_Bouton, p, 20, 206, 200, Mesures().HauteurBouton);
    FBtSerie->SetLibelle(Traduire("Changer de série..."));
    FBtSerie->SetGlyphe(GlypheCalendrier);
    FBtSerie->SetGenre(TxGenreBouton::gbSecondaire);
    FBtSerie->OnClick = [this](QObject*) { ClicSerie(); };
    FBtCaler = xPlacer(new TZov_Bouton, p, 232, 206, 190, Mesures().HauteurBouton);
    FBtCaler->SetLibelle(Traduire("Caler la valeur..."));
    FBtCaler->SetGenre(TxGenreBouton::gbSecondaire);
    FBtCaler->OnClick = [this](QObject*) { ClicCaler(); };
    FEtiAttente = xPlacer(new TZov_Etiquette, p, 438, 204, 342, 40);
    FEtiAttente->setObjectName(QStringLiteral("Attente"));
    FEtiAttente->SetMultiligne(true);
    xPlacer(new TZov_Filet, p, 20, 250, 760, 8);
    auto* titreForme = xPlacer(new TZov_Etiquette, p, 20, 260, 760, 22);
    titreForme->SetRole(TxRoleTexte::rtTitre);
    titreForme->SetTexte(Traduire("Forme du numéro"));
    FNbLongueur = xPlacer(new TZov_Nombre, p, 20, 286, 170, 72);
    FNbLongueur->setObjectName(QStringLiteral("Longueur"));
    FNbLongueur->SetTitre(Traduire("Longueur minimale"));
    FNbLongueur->SetUnite(Traduire("chiffres"));
    FNbLongueur->SetDecimales(0);
    FNbLongueur->SetAvecGroupes(false);
    FNbLongueur->SetObligatoire(true);
    // A new length changes the next number at once, so the preview is refreshed before the form is
    // marked as modified.
    FNbLongueur->OnChange = [this](QObject*) {
        MajApercu();
        MarquerModifiee();
    };
    auto* titreApercu = xPlacer(new TZov_Etiquette, p, 210, 286, 550, 20);
    titreApercu->SetRole(TxRoleTexte::rtFaible);
    titreApercu->SetTexte(Traduire("Prochain numéro"));
    FEtiApercu = xPlacer(new TZov_Etiquette, p, 210, 306, 550, 28);
    FEtiApercu->setObjectName(QStringLiteral("Apercu"));
    FEtiApercu->SetRole(TxRoleTexte::rtTitre);
    FEtiAideLongueur = xPlacer(new TZov_Etiquette, p, 210, 336, 550, 36);
    FEtiAideLongueur->setObjectName(QStringLiteral("AideLongueur"));
    FEtiAideLongueur->SetRole(TxRoleTexte::rtFaible);
    FEtiAideLongueur->SetMultiligne(true);
    FCbIndice = xPlacer(new TZov_Case, p, 20, 376, 760, 24);
    FCbIndice->setObjectName(QStringLiteral("Indice"));
    FCbIndice->SetLibelle(Traduire("Versions numérotées du devis : .02, .03... jusqu'à .99 - la première n'en porte pas"));
    // The version option does not enter into the preview shown here, so marking the form as
    // modified is enough.
    FCbIndice->OnChange = [this](QObject*) { MarquerModifiee(); };

    // The two grids hold no data: they ask for each cell through OnLireCellule. Their row counts
    // are set in Afficher, which must run after FSeries or FJournal changes.
    FTabSeries = PageGrille(this, QStringLiteral("SERIES"), Traduire("Séries"), GlypheListe, Traduire("Séries - aucune ne disparaît"),
                            Traduire("Aucune série : ce compteur n'a encore rien numéroté."),
                            {Fixe("PREFIXE", "Préfixe", 80), Fixe("DERNIER", "Dernier numéro", 150),
                             Fixe("PREMIER_LE", "Premier usage", 130), Fixe("DERNIER_LE", "Dernier usage", 130),
                             Fixe("PROCHAIN", "Si l'on y revient", 150), Fixe("ETAT", "État", 100)});
    // The column number is turned into its key; an index out of range gives a default column,
    // whose empty key matches nothing and leaves the cell blank.
    FTabSeries->OnLireCellule = [this](QObject*, int ligne, int colonne) {
        return CelluleSerie(FSeries, ligne, FTabSeries->Colonnes().value(colonne).Cle);
    };
    FTabJournal = PageGrille(this, QStringLiteral("HISTORIQUE"), Traduire("Historique"), GlypheCalendrier,
                             Traduire("Historique des changements de série et des calages"),
                             Traduire("Aucun changement de série ni calage : la numérotation a suivi son cours."),
                             {Fixe("QUAND", "Date", 120), Fixe("QUI", "Utilisateur", 100),
                              Fixe("PREFIXE_AVANT", "Préfixe avant", 80), Fixe("PREFIXE_APRES", "Préfixe après", 80),
                              Fixe("VALEUR_AVANT", "Valeur avant", 90, true), Fixe("VALEUR_APRES", "Valeur après", 90, true),
                              Fixe("MOTIF", "Motif", 180)});
    FTabJournal->OnLireCellule = [this](QObject*, int ligne, int colonne) {
        return CelluleJournal(FJournal, ligne, FTabJournal->Colonnes().value(colonne).Cle);
    };
    DefinirTailleNaturelle(820, 554);
    SurveillerControles(this);
}

int32_t TxVueFicheCompteur::LongueurSaisie() const { return LongueurDeSaisie(FNbLongueur->EstVide(), FNbLongueur->Valeur()); }

// The typed length if the rule accepts it, otherwise the stored one. The dialogs can thus format
// numbers while the field holds an unfinished or refused entry.
int32_t TxVueFicheCompteur::LongueurRetenue() const
{
    const int32_t l = LongueurSaisie();
    return TxCompteurs::ControlerLongueur(FCompteur.SequenceContinue, l).isEmpty() ? l : FCompteur.Longueur;
}

// The counter as the dialogs should see it: stored prefix and value, but the length being typed.
// With 4 stored and a valid 6 typed, their previews use six digits.
TxCompteur TxVueFicheCompteur::CompteurVu() const
{
    TxCompteur c = FCompteur;
    c.Longueur = LongueurRetenue();
    return c;
}

// Last value of a series: from the counter for the current one, otherwise from the stored series.
// An unknown or unstored series is at 0, so its next number is 1.
qint64 TxVueFicheCompteur::ValeurDeSerie(const QString& prefixe) const
{
    if (MemePrefixe(prefixe, FCompteur.Prefixe))
        return FCompteur.Valeur;
    for (const TxSerieCompteur& s : FSeries)
        if (s.Enregistree && MemePrefixe(s.Prefixe, prefixe))
            return s.Valeur;
    return 0;
}

// Value the counter will have after saving. A prepared calibration takes precedence; otherwise it
// is the value of the targeted series, whether changed or not.
qint64 TxVueFicheCompteur::ValeurVisee() const
{
    return FPrepare.Calage.Prevu ? FPrepare.Calage.Valeur : ValeurDeSerie(FPrepare.PrefixeVise());
}

// Combines the prepared prefix, the typed length and the expected value. The length is used as
// typed, so callers first check it with ControlerLongueur. With a calibration at 150, the number
// is 151.
QString TxVueFicheCompteur::ProchainNumero() const
{
    return TxCompteurs::FormaterNumero(FPrepare.PrefixeVise(), LongueurSaisie(), ValeurVisee() + 1);
}

// Starts an empty preparation and records the values loaded with it. These serve as reference to
// tell what the user has changed, so this must be called each time FCompteur is replaced by a
// fresh reading.
void TxVueFicheCompteur::InitialiserPreparation()
{
    FPrepare = TxEnregistrementCompteur();
    FPrepare.Code = FCompteur.Code;
    FPrepare.PrefixeCharge = FCompteur.Prefixe;
    FPrepare.LongueurChargee = FCompteur.Longueur;
    FPrepare.IndiceCharge = FCompteur.AvecIndice;
    FAvis.clear();
}

void TxVueFicheCompteur::Charger(const QString& cle)
{
    // Emptied first, so that neither an unnamed counter nor a failed reading shows the series and
    // history of the one before.
    FSeries.clear();
    FJournal.clear();
    if (!Rogner(cle).isEmpty()) {
        FCompteur = TxCompteurs::Lire(Rogner(cle));
        FSeries = TxCompteurs::Series(FCompteur.Code);
        FJournal = TxCompteurs::Journal(FCompteur.Code);
    } else {
        FCompteur.Vider();
    }
    // Comes before the fields are set: a change of length can call MajApercu, which reads the
    // preparation and must not find that of the former counter.
    InitialiserPreparation();
    FNbLongueur->SetValeur(FCompteur.Longueur);
    FCbIndice->SetCoche(FCompteur.AvecIndice);
    Afficher();
}

// Shows the state held in memory, without reading the database. The length and the version box are
// not set here, so a refresh does not overwrite what the user typed in them.
void TxVueFicheCompteur::Afficher()
{
    FChDocument->SetTexte(FCompteur.Libelle);
    FChCategorie->SetTexte(FCompteur.Existant ? LibelleCategorieCompteur(FCompteur.Categorie) : QString());
    FChCode->SetTexte(FCompteur.Code);
    FEtiSuite->SetTexte(TexteSuiteCompteur(FCompteur));
    FEtiSerie->SetTexte(TexteSerieCompteur(FCompteur, int(FSeries.size())));
    // The two gestures need a loaded counter and a form open for editing; GestePermis checks again
    // on the click and adds the user's right.
    const bool actifs = FCompteur.Existant && !Consultation();
    FBtSerie->setEnabled(actifs);
    FBtCaler->setEnabled(actifs);
    FCbIndice->setVisible(FCompteur.EstDevis());
    FTabSeries->SetNbLignes(int(FSeries.size()));
    FTabJournal->SetNbLignes(int(FJournal.size()));
    FTabSeries->update();
    FTabJournal->update();
    MajAttente();
    MajApercu();
}

// The next number is shown only for an accepted length. Otherwise a dash replaces it and the help
// line gives the refusal in the alert colour; it returns to normal as soon as the length is valid.
void TxVueFicheCompteur::MajApercu()
{
    if (!FCompteur.Existant) {
        FEtiApercu->SetTexte(QString());
        FEtiAideLongueur->SetTexte(QString());
        return;
    }
    const QString refus = TxCompteurs::ControlerLongueur(FCompteur.SequenceContinue, LongueurSaisie());
    if (!refus.isEmpty()) {
        FEtiApercu->SetTexte(QStringLiteral("-"));
        Colorer(FEtiAideLongueur, refus, true);
        return;
    }
    FEtiApercu->SetTexte(ProchainNumero());
    Colorer(FEtiAideLongueur,
            Traduire("La longueur est un minimum : au-delà, le numéro s'allonge d'un chiffre, il n'est jamais tronqué."), false);
}

void TxVueFicheCompteur::MajAttente() { FEtiAttente->SetTexte(TexteAttenteCompteur(FPrepare, FAvis)); }

// The right is tested last, so it is not demanded when the form is empty or read-only anyway.
bool TxVueFicheCompteur::GestePermis()
{
    return FCompteur.Existant && !Consultation() && ExigerDroit(Cle(), dModifier);
}

// Reads the counter again before a dialog opens, so the last number it shows is recent. Returns
// false, and the gesture stops, if the reading fails or the series has changed. Both readings go
// to local variables first: a failure leaves the form as it was.
bool TxVueFicheCompteur::RelireAvantGeste()
{
    TxCompteur lu;
    QVector<TxSerieCompteur> series;
    try {
        lu = TxCompteurs::Lire(FCompteur.Code);
        series = TxCompteurs::Series(FCompteur.Code);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La relecture"), TxObjet::Le(Traduire("compteur"))));
        return false;
    }
    // Another current prefix means the preparation was made for a series that is no longer
    // current. It cannot be merged, so the form is reloaded.
    if (!MemePrefixe(lu.Prefixe, FCompteur.Prefixe)) {
        RelireApresConflit(TxCompteurs::MessageSerieChangee(lu.Prefixe));
        return false;
    }
    ExecuterEnChargement([&] {
        // What the user changed stays; the rest follows the stored state.
        if (LongueurSaisie() == FPrepare.LongueurChargee) {
            FNbLongueur->SetValeur(lu.Longueur);
            FPrepare.LongueurChargee = lu.Longueur;
        }
        if (FCbIndice->Coche() == FPrepare.IndiceCharge) {
            FCbIndice->SetCoche(lu.AvecIndice);
            FPrepare.IndiceCharge = lu.AvecIndice;
        }
        FCompteur = lu;
        FSeries = series;
        Afficher();
    });
    MajBandeau();
    return true;
}

// Tells the user, reopens the record, which discards the prepared changes, then notifies whoever
// listens that the data changed. The callback is optional, hence the test.
void TxVueFicheCompteur::RelireApresConflit(const QString& message)
{
    Alerter(TxPhrase::DuProgramme(message + u' ' + Traduire("La fiche est relue : refaites vos changements sur la série en cours.")));
    Ouvrir(CleEnreg());
    if (SurDonneesChangees)
        SurDonneesChangees(Cle());
}

// Common end of both gestures: pending text, next number, then the modified mark that makes saving
// possible.
void TxVueFicheCompteur::PreparationChangee()
{
    MajAttente();
    MajApercu();
    MarquerModifiee();
}

void TxVueFicheCompteur::ClicSerie()
{
    if (!GestePermis() || !RelireAvantGeste())
        return;
    // Warns in advance that another series will drop the prepared calibration, because a
    // calibration is tied to one series.
    const QString avertissement = FPrepare.Calage.Prevu
        ? Format(Traduire("Un calage à %d est préparé sur %s : choisir une autre série le retirera."),
                 {V64(FPrepare.Calage.Valeur), TxCompteurs::LibelleSerie(FPrepare.PrefixeVise())})
        : QString();
    // The dialog works on a copy, so the preparation changes only after confirmation.
    TxGesteCompteur geste = FPrepare.Serie;
    if (!DemanderChangementSerie(CompteurVu(), avertissement, geste))
        return;
    // The target is noted before the new gesture replaces it; afterwards PrefixeVise already gives
    // the new series.
    const QString avant = FPrepare.PrefixeVise();
    FPrepare.Serie = geste;
    FAvis.clear();
    // A calibration at 150 prepared for series 27 makes no sense for series 28: it is withdrawn
    // and the notice says so. If the target is unchanged, for instance when only the reason was
    // edited, it is kept.
    if (FPrepare.Calage.Prevu && !MemePrefixe(FPrepare.PrefixeVise(), avant)) {
        FAvis = Format(Traduire("Calage à %d retiré : il visait %s."),
                       {V64(FPrepare.Calage.Valeur), TxCompteurs::LibelleSerie(avant)});
        FPrepare.Calage = TxGesteCompteur();
    }
    PreparationChangee();
}

void TxVueFicheCompteur::ClicCaler()
{
    if (!GestePermis() || !RelireAvantGeste())
        return;
    // The calibration applies to the series the counter will have after saving. Prefix and value
    // are therefore replaced by those of the prepared series, so the dialog compares with the
    // right last number.
    TxCompteur c = CompteurVu();
    c.Prefixe = FPrepare.PrefixeVise();
    c.Valeur = ValeurDeSerie(c.Prefixe);
    TxGesteCompteur geste = FPrepare.Calage;
    if (!DemanderCalage(c, geste))
        return;
    FPrepare.Calage = geste;
    // A new calibration makes the notice about a withdrawn one out of date.
    FAvis.clear();
    PreparationChangee();
}

// Only the length is checked here; prefix, value and reason were checked by the dialogs that
// prepared them.
bool TxVueFicheCompteur::Valider()
{
    if (!FCompteur.Existant) {
        Alerter(TraduirePhrase("Aucun compteur n'est ouvert : rien à enregistrer."));
        return false;
    }
    const int32_t l = LongueurSaisie();
    const QString refus = TxCompteurs::ControlerLongueur(FCompteur.SequenceContinue, l);
    if (refus.isEmpty())
        return true;
    // The field is on the first section while the user may be looking at the series or the
    // history, so that section is shown before the focus moves.
    Sections()->Activer(QStringLiteral("GENERAL"));
    // The short message tells the two causes apart: a length fine in general but too short for a
    // continuous sequence, or one outside the general limits. The full rule goes into the detail.
    if (FCompteur.SequenceContinue && l >= TxCompteurs::LongueurMin && l < TxCompteurs::LongueurContinueMin)
        FNbLongueur->Refuser(Format(Traduire("%d au moins : suite continue"), {TxCompteurs::LongueurContinueMin}));
    else
        FNbLongueur->Refuser(Format(Traduire("De %d à %d"), {TxCompteurs::LongueurMin, TxCompteurs::LongueurMax}));
    FNbLongueur->SetMessageDetail(refus);
    FNbLongueur->Focaliser();
    return false;
}

QString TxVueFicheCompteur::Ecrire()
{
    // Completes a copy of the preparation. FPrepare stays as it was, so after an error the pending
    // changes are still there for another try.
    TxEnregistrementCompteur e = FPrepare;
    e.Code = FCompteur.Code;
    e.PrefixeCharge = FCompteur.Prefixe;
    e.Longueur = LongueurSaisie();
    // The box is visible only for quotes. For other documents the loaded value is sent back, so a
    // control the user cannot see changes nothing.
    e.AvecIndice = FCompteur.EstDevis() ? FCbIndice->Coche() : FPrepare.IndiceCharge;
    // Computed before saving, while FCompteur still describes the old series. Once its prefix is
    // replaced, ValeurDeSerie would take the new prefix for the current one and return the old
    // value.
    const qint64 visee = ValeurVisee();
    try {
        TxCompteurs::Enregistrer(e);
    } catch (const EZovConflitMaj& x) {
        // Someone else changed the counter in the meantime: the form is reloaded and an empty key
        // returned, as nothing was saved.
        RelireApresConflit(TexteException(x));
        return {};
    }
    TxCompteur lu;
    QVector<TxSerieCompteur> series;
    QVector<TxLigneJournalCompteur> journal;
    // This reading has its own error handling because the save has already succeeded: a failure
    // here must not be presented as a failed save.
    try {
        lu = TxCompteurs::Lire(e.Code);
        series = TxCompteurs::Series(e.Code);
        journal = TxCompteurs::Journal(e.Code);
    } catch (const std::exception& x) {
        MontrerException(x, {},
                         Traduire("Le compteur est enregistré, mais la relecture de sa fiche n'a pas abouti (rechargez-la "
                                  "pour voir les séries et l'historique à jour)"));
        // Without a fresh reading, the stored state is rebuilt from what was sent: targeted
        // prefix, expected value, and length and version option if they were changed. The
        // preparation then restarts empty, so the same gestures are not sent again by the next
        // save.
        ExecuterEnChargement([&] {
            FCompteur.Prefixe = e.PrefixeVise();
            FCompteur.Valeur = visee;
            if (e.Longueur != FPrepare.LongueurChargee)
                FCompteur.Longueur = e.Longueur;
            if (e.AvecIndice != FPrepare.IndiceCharge)
                FCompteur.AvecIndice = e.AvecIndice;
            InitialiserPreparation();
            FNbLongueur->SetValeur(FCompteur.Longueur);
            FCbIndice->SetCoche(FCompteur.AvecIndice);
            Afficher();
        });
        // The key is returned as after a normal save, since the counter is indeed stored.
        return FCompteur.Code;
    }
    // The three readings succeeded, so they replace the form's state together. The preparation is
    // reset after FCompteur is replaced, as it takes its reference values from it.
    ExecuterEnChargement([&] {
        FCompteur = lu;
        FSeries = series;
        FJournal = journal;
        InitialiserPreparation();
        FNbLongueur->SetValeur(FCompteur.Longueur);
        FCbIndice->SetCoche(FCompteur.AvecIndice);
        Afficher();
    });
    return FCompteur.Code;
}

QString TxVueFicheCompteur::TitreOnglet() { return FCompteur.Existant ? FCompteur.Libelle : Traduire("Compteur"); }

QString TxVueFicheCompteur::TitreFiche() { return FCompteur.Existant ? FCompteur.Libelle : Traduire("Compteur"); }

QString TxVueFicheCompteur::SousTitreFiche()
{
    if (!FCompteur.Existant)
        return {};
    QString s = LibelleCategorieCompteur(FCompteur.Categorie) + QStringLiteral("  -  ") + FCompteur.Code;
    // The next number is added only for an accepted length, as ProchainNumero formats the length
    // exactly as typed. It follows the prepared changes, not just the stored state.
    if (TxCompteurs::ControlerLongueur(FCompteur.SequenceContinue, LongueurSaisie()).isEmpty())
        s += QStringLiteral("  -  ") + Format(Traduire("prochain numéro %s"), {ProchainNumero()});
    return s;
}

TxObjet TxVueFicheCompteur::Designation() { return TxObjet::La(Traduire("fiche du compteur")); }

} // namespace zov
