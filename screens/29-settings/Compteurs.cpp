/*
 * Moves document counters on to a new year's number series, and shows the counters list from which
 * that can be started. VerifierAnneeSuivante first shows a waiting notice, then asks about the
 * planned moves, then may open the assistant; the last two hand the agreed rows to
 * PasserAnneeSuivante. ConfirmerAnneeNumerotation deals with a single document whose year differs
 * from its counter's, and remembers some answers in the set behind Accords. TxCompteurs reads and
 * writes the counters, while the functions here ask, sort the answers and report. TxVueCompteurs
 * keeps its rows as formatted text, which TxModeleCompteurs reads back for the grid.
 */
#include "screens/29-settings/Compteurs.h"
#include "core/Types.h"
#include "screens/29-settings/Classeurs.h"
#include "screens/29-settings/Devises.h"
#include "screens/29-settings/GrillesTransport.h"
#include "screens/29-settings/TauxTva.h"
#include "screens/29-settings/Etats.h"
#include "screens/29-settings/FamillesTiers.h"
#include "screens/29-settings/FicheCompteur.h"
#include "screens/29-settings/FicheUtilisateur.h"
#include "screens/29-settings/PaysCategories.h"
#include "screens/29-settings/TablesSimples.h"
// Extra fields and the processing menu.
#include "screens/29-settings/ListeTraitements.h"
#include "screens/29-settings/Zones.h"
// Company record, mentions, mail settings, preferences.
#include "screens/29-settings/FicheMessagerie.h"
#include "screens/29-settings/Mentions.h"
#include "screens/29-settings/Preferences.h"
#include "screens/29-settings/Societe.h"
#include "screens/29-settings/Consommation.h"
#include "screens/29-settings/DispositionsCommunes.h"
#include "screens/29-settings/Journal.h"
#include "screens/29-settings/ListeAvancee.h"
#include "screens/29-settings/ParametrageEditions.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/foundation/MessagesErreur.h"

#include "core/LitteralSql.h"
#include "core/Session.h"
#include "data/lists/Source.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QScrollArea>
#include <QSet>

#include <algorithm>
#include <memory>

namespace zov {

namespace {

// One key names the screen to open, the right to check and the data reported as changed, so these
// uses must stay in step.
const QString ClePage = QStringLiteral("PARAM.COMPTEURS");

// The keys "generation|CODE|year" of the older years the user agreed to
// number in a newer series, during this run.
QSet<QString>& Accords()
{
    // The set is built at the first call and lasts until the program ends.
    // ConfirmerAnneeNumerotation fills it and OublierAccordsNumerotation empties it.
    static QSet<QString> s;
    return s;
}

// A date with a day count of zero or less means "today", which lets callers pass {}. A given date
// loses its time, so that later comparisons work on whole days.
DateHeure OuAujourdhui(DateHeure d) { return d.Jours() > 0 ? d.SansHeure() : TxCompteurs::Aujourdhui(); }

int AnneeDe(DateHeure d) { return d.VersDate().year(); }

QString JjMmAaaa(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

void OuvrirCompteurs()
{
    if (SurOuvrirEcran)
        SurOuvrirEcran(ClePage);
}

// Qt stacks override cursors, so each one set needs exactly one restore. Doing this in the
// destructor keeps the pair balanced even when an exception leaves the block.
struct Sablier {
    Sablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sablier() { QApplication::restoreOverrideCursor(); }
};

// One move from a document's situation; false (after the error box) when refused.
bool PasserDepuisSituation(const TxSituationAnnee& s, bool prevu)
{
    try {
        TxCompteurs::PasserAnnee(s, prevu);
        // A move decided here and now is also planned for the coming years. With prevu true the
        // plan exists already, so there is nothing to mark.
        if (!prevu)
            TxCompteurs::MarquerAnneePrevue(s.Code);
    } catch (const std::exception& e) {
        MontrerException(e, {},
                         EchecDe(Traduire("Le passage à l'année suivante"), TxObjet::Le(Format(Traduire("compteur « %s »"), {s.Libelle}))));
        return false;
    }
    // The hook is optional; when it is set, it is told of the change after a successful move.
    if (SurDonneesChangees)
        SurDonneesChangees(ClePage);
    return true;
}

} // namespace

// The wording tells a series that is taken up again from one that is opened. With "Factures",
// "FC25", "FC26" and a next number "FC26-0001", a new series reads "Factures : FC25 → FC26 - le
// premier sera FC26-0001".
QString LibelleAnneeSuivante(const TxAnneeSuivante& a)
{
    return Format(a.SerieExistante ? Traduire("%s : %s → %s, série reprise - le prochain sera %s")
                                   : Traduire("%s : %s → %s - le premier sera %s"),
                  {a.Libelle, a.PrefixeActuel, a.PrefixePropose, a.ProchainPropose});
}

// Gives the date in words, or an empty string for an invalid date. The validity test must come
// first, because QDate then returns 0 as the day of the week and the index below would be -1.
QString DateEnLettres(DateHeure date)
{
    const QDate d = date.VersDate();
    if (!d.isValid())
        return {};
    // QDate counts from Monday as 1 to Sunday as 7, hence the -1: Monday 1 December 2025 has day 1
    // and takes jours[0], "lundi". The names are plain ASCII, as fromLatin1 expects here.
    static const char* const jours[] = {"lundi", "mardi", "mercredi", "jeudi", "vendredi", "samedi", "dimanche"};
    return Traduire(QString::fromLatin1(jours[d.dayOfWeek() - 1])) + u' ' + QString::number(d.day()) + u' ' + NomMois(d.month()) + u' '
        + QString::number(d.year());
}

// Case is ignored, so "vente" and "VENTE" give the same label. A category that matches none of the
// three comes back as it was received, and is not translated.
QString LibelleCategorieCompteur(const QString& categorie)
{
    if (categorie.compare(QLatin1String("VENTE"), Qt::CaseInsensitive) == 0)
        return Traduire("Ventes");
    if (categorie.compare(QLatin1String("ACHAT"), Qt::CaseInsensitive) == 0)
        return Traduire("Achats");
    if (categorie.compare(QLatin1String("STOCK"), Qt::CaseInsensitive) == 0)
        return Traduire("Stock");
    return categorie;
}

// A prefix made of spaces counts as empty and shows "(aucun)", so a counter without a prefix
// doesn't leave a gap in a sentence or a list.
QString LibellePrefixeCompteur(const QString& prefixe)
{
    const QString p = Rogner(prefixe);
    return p.isEmpty() ? Traduire("(aucun)") : p;
}

void OublierAccordsNumerotation() { Accords().clear(); }

// ---------------------------------------------------------------------------

bool PasserAnneeSuivante(const QVector<TxAnneeSuivante>& lignes)
{
    // The result is declared outside the inner block because it is needed after the wait cursor
    // has gone. The block's end restores the normal cursor before any message box opens.
    QVector<TxResultatAnneeSuivante> r;
    {
        Sablier s;
        r = TxCompteurs::AppliquerAnneeSuivante(lignes);
        for (const TxResultatAnneeSuivante& x : r)
            if (x.Reussi) {
                // Each mark has its own try, so a failure on one counter doesn't keep the next
                // ones from being marked.
                try {
                    TxCompteurs::MarquerAnneePrevue(x.Code);
                } catch (const std::exception&) {
                    // The move is made; the plan is only a convenience.
                }
            }
    }
    // Counters succeed or fail one by one, so the report gives the number of successes first, then
    // the successes in detail, then the failures with their reasons.
    const int reussis = int(std::count_if(r.cbegin(), r.cend(), [](const auto& x) { return x.Reussi; }));
    QString texte = Format(TraduirePluriel("%d compteur est passé à l'année suivante.",
                                           "%d compteurs sont passés à l'année suivante.", reussis),
                           {reussis});
    for (const TxResultatAnneeSuivante& x : r)
        if (x.Reussi)
            texte += u'\n' + Format(Traduire("  %s : %s → %s, prochain numéro %s"),
                                    {x.Libelle, x.PrefixeAvant, x.PrefixeApres, x.ProchainApres});
    for (const TxResultatAnneeSuivante& x : r)
        if (!x.Reussi)
            texte += u'\n' + Format(Traduire("  %s : non fait - %s"), {x.Libelle, x.Message});
    // A single failure is enough to turn the information box into a warning.
    if (reussis == r.size())
        Informer(TxPhrase::DuProgramme(texte), Traduire("Année suivante"));
    else
        Alerter(TxPhrase::DuProgramme(texte), Traduire("Année suivante"));
    // True as soon as one counter has moved, even if others failed: the caller uses it to know
    // that the data on screen may be out of date.
    return reussis > 0;
}

// Asks once for all the planned counters together and returns true if at least one was moved. "Pas
// encore" writes nothing, so the plan stays as it was. An empty list returns at once without
// showing anything.
bool ConfirmerAnneesPrevues(DateHeure date)
{
    const DateHeure jour = OuAujourdhui(date);
    const QVector<TxAnneeSuivante> lignes = TxCompteurs::AnneeSuivanteAConfirmer(jour);
    if (lignes.isEmpty())
        return false;
    // The year of the day is the new year, and y - 1 is the one to finish. On 5 January 2026 the
    // text speaks of moving to 2026 and of completing the invoices of 2025.
    const int y = AnneeDe(jour);
    QString texte = Format(TraduirePluriel("Nous sommes en %d. Vous aviez prévu de passer ce compteur à la nouvelle année :",
                                           "Nous sommes en %d. Vous aviez prévu de passer ces compteurs à la nouvelle année :",
                                           int(lignes.size())),
                           {y});
    for (const TxAnneeSuivante& a : lignes)
        texte += QStringLiteral("\n  ") + LibelleAnneeSuivante(a);
    texte += QStringLiteral("\n\n")
        + Format(Traduire("Avez-vous terminé vos factures et avoirs de %d ? Tant que vous n'avez pas dit oui, les numéros "
                          "restent en %d, et la question revient à la prochaine ouverture."),
                 {y - 1, y - 1});
    // The answer is the position in the list of choices: 0 moves the counters, 1 waits and 2 opens
    // the counters screen. Changing the order of the captions means changing the tests below.
    const int choix = ChoisirParmi(TxPhrase::DuProgramme(texte),
                                   {Format(Traduire("Oui, passer à %d"), {y}), Traduire("Pas encore"),
                                    Traduire("Ouvrir les compteurs…")},
                                   TxGenreDialogue::gdQuestion, Format(Traduire("La numérotation %d"), {y}), 0);
    if (choix == 0)
        return PasserAnneeSuivante(lignes);
    if (choix == 2)
        OuvrirCompteurs();
    return false;
}

// One overdue row is enough to speak of the current year. With nothing overdue in December 2025
// the title is "Préparer la numérotation 2026"; in January 2026 with an overdue counter it is "La
// numérotation 2026".
QString TitreAssistant(const QVector<TxAnneeSuivante>& lignes, DateHeure date)
{
    const int annee = AnneeDe(OuAujourdhui(date));
    const bool echu = std::any_of(lignes.cbegin(), lignes.cend(), [](const auto& a) { return a.Echue; });
    return echu ? Format(Traduire("La numérotation %d"), {annee})
                : Format(Traduire("Préparer la numérotation %d"), {annee + 1});
}

// Builds the window without showing it; the caller runs it and reads the answers back from the
// controls. It finds the rows through the scroll area and the reminder list by its object name
// "Rappel", so these must be kept. The rows appear in the order of lignes, one box each.
TxFenetreDialogue* DialogueAnneeSuivante(const QVector<TxAnneeSuivante>& lignes, const QStringList& sansAnnee,
                                         const QVector<TxChoixRappel>& rappels, DateHeure date)
{
    const DateHeure jour = OuAujourdhui(date);
    const int annee = AnneeDe(jour);
    const bool echu = std::any_of(lignes.cbegin(), lignes.cend(), [](const auto& a) { return a.Echue; });
    // Both flags can be true at once, when some counters are overdue and others are still to be
    // prepared; the buttons further down depend on the mix.
    const bool aPreparer = std::any_of(lignes.cbegin(), lignes.cend(), [](const auto& a) { return !a.Echue; });
    // The target year: with 2025 as the current year, rows that are only to be prepared aim at
    // 2026, while an overdue row aims at 2025 itself. In both cases t - 1 is the year being
    // closed.
    const int t = echu ? annee : annee + 1;
    // At 96 dpi.
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(TitreAssistant(lignes, jour), 720, 400));
    // Positions are reckoned in 96 dpi units. The label and button helpers receive them as they
    // are, whereas each direct setGeometry or resize goes through Echelle.
    const int ppp = PixelsParPouce(f.get());
    const QString intro = echu
        ? Format(Traduire("Nous sommes en %d : ces compteurs sortent encore des numéros de l'année passée. Terminez vos "
                          "factures et avoirs de %d, puis passez-les à la nouvelle année. Ils vous seront ensuite proposés "
                          "à la confirmation à chaque début d'année."),
                 {t, t - 1})
        : Format(Traduire("L'année %d approche. Ces compteurs portent l'année dans leur préfixe. Cochez ceux qui devront "
                          "passer à la nouvelle année : à la première ouverture de %d, le logiciel vous demandera de le "
                          "confirmer, une fois votre facturation %d terminée - et ainsi chaque année. D'ici là, les numéros "
                          "restent en %d."),
                 {t, t, t - 1, t - 1})
            + QStringLiteral("\n\n")
            + Traduire("« Appliquer maintenant » les ferait passer tout de suite : vos documents de décembre porteraient "
                       "déjà la nouvelle année.");
    TZov_Etiquette* etiIntro = AjouterEtiquette(f.get(), intro, 20, 16, 680, TxRoleTexte::rtCorps);
    // The label's height is in screen pixels, so it is brought back to 96 dpi before being
    // compared with the measured text. A label of 96 pixels at 144 dpi counts as 64; if the text
    // measures 60, y becomes 16 + 64 + 12 = 92. Taking the larger of the two keeps the list from
    // covering the text.
    int y = 16 + std::max(HauteurTexte(intro, 680), etiIntro->height() * 96 / ppp) + 12;

    auto* zone = new QScrollArea(f.get());
    zone->setObjectName(QStringLiteral("ListeCompteurs"));
    zone->setFrameShape(QFrame::NoFrame);
    zone->setWidgetResizable(false);
    zone->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Each row takes 30 units, and the visible part stops at 240. Five counters need 154 and fit;
    // eight need 244 and have to scroll. The content widget below keeps its full height.
    const int hListe = std::min(30 * int(lignes.size()) + 4, 240);
    zone->setGeometry(Echelle(20, ppp), Echelle(y, ppp), Echelle(680, ppp), Echelle(hListe, ppp));
    auto* contenu = new QWidget;
    contenu->setAutoFillBackground(false);
    contenu->resize(Echelle(660, ppp), Echelle(30 * int(lignes.size()) + 4, ppp));
    zone->setWidget(contenu);
    zone->viewport()->setAutoFillBackground(false);
    TZov_Case* premiere = nullptr;
    for (int i = 0; i < lignes.size(); ++i) {
        const TxAnneeSuivante& a = lignes[i];
        auto* c = new TZov_Case(contenu);
        QString libelle = LibelleAnneeSuivante(a);
        if (a.Prevu)
            libelle += u' ' + Traduire("- prévu chaque année");
        else if (a.AVerifier)
            libelle += u' ' + Traduire("(à vérifier : est-ce bien une année ?)");
        c->SetLibelle(libelle);
        // A planned counter starts ticked, even when its year is doubtful. Otherwise a row starts
        // ticked unless its year has to be checked or it carries the Ecarte flag, so a doubtful
        // prefix needs a deliberate click.
        c->SetCoche(a.Prevu || (!a.AVerifier && !a.Ecarte));
        // The row's position is what ties a box to its counter: ProposerAnneeSuivante sorts the
        // boxes by y to get back to the order of lignes.
        c->setGeometry(0, Echelle(30 * i, ppp), Echelle(656, ppp), Echelle(24, ppp));
        if (!premiere)
            premiere = c;
    }
    y += hListe + 10;
    // These counters are named so that the user doesn't take their absence from the list for an
    // oversight.
    if (!sansAnnee.isEmpty()) {
        const QString texte = Format(Traduire("Sans année reconnue dans leur préfixe, rien ne leur est proposé : %s. Pour les "
                                              "changer : « Ouvrir les compteurs… »."),
                                     {sansAnnee.join(QStringLiteral(", "))});
        TZov_Etiquette* e = AjouterEtiquette(f.get(), texte, 20, y, 680, TxRoleTexte::rtFaible);
        y += std::max(HauteurTexte(texte, 680), e->height() * 96 / ppp) + 12;
    }
    auto* liste = new TZov_ListeDeroulante(f.get());
    liste->setObjectName(QStringLiteral("Rappel"));
    liste->SetTitre(Traduire("Quand me le rappeler"));
    liste->SetAvecVide(false);
    liste->SetAvecCode(false);
    for (const TxChoixRappel& r : rappels)
        liste->Ajouter(r.Code, Format(QStringLiteral("%s : %s"), {r.Libelle, DateEnLettres(r.Date)}));
    // The first reminder is preselected; it is also the one used when the window is closed at
    // start-up.
    if (!rappels.isEmpty())
        liste->SetValeur(rappels.first().Code);
    liste->setGeometry(Echelle(20, ppp), Echelle(y, ppp), Echelle(360, ppp), Echelle(55, ppp));
    // Subtracting the button's height from y + 55 lines its bottom edge up with that of the list,
    // which is 55 high.
    AjouterBouton(f.get(), Traduire("Me le rappeler"), 390, y + 55 - Mesures().HauteurBouton, 160,
                  TxGenreBouton::gbSecondaire)
        ->SetModalResult(mrRappeler);
    y += 55 + 16;
    AjouterBouton(f.get(), Traduire("Ouvrir les compteurs…"), 20, y, 190, TxGenreBouton::gbSecondaire)
        ->SetModalResult(mrOuvrirCompteurs);
    // The button has a meaning only if some row isn't overdue, since overdue rows are moved by the
    // main button anyway.
    if (aPreparer)
        AjouterBouton(f.get(), Traduire("Appliquer maintenant…"), 250, y, 190, TxGenreBouton::gbSecondaire)
            ->SetModalResult(mrAppliquerMaintenant);
    const QString principal = !echu ? Traduire("Prévoir pour la nouvelle année")
        : aPreparer                 ? Traduire("Valider")
                                    : Traduire("Passer à la nouvelle année");
    TZov_Bouton* ok = AjouterBouton(f.get(), principal, 450, y, 250, TxGenreBouton::gbPrimaire);
    ok->setObjectName(QStringLiteral("Principal"));
    ok->SetModalResult(mrOk);
    f->setFixedSize(Echelle(720, ppp), Echelle(y + Mesures().HauteurBouton + 16, ppp));
    f->SetTag(mrOk);
    if (premiere)
        premiere->setFocus(Qt::OtherFocusReason);
    // Ownership passes to the caller, who has to delete the window.
    return f.release();
}

// Runs the whole assistant and returns true only if at least one counter was moved; planning,
// putting off or declining gives false. At start-up it stays silent when there is nothing to
// offer, while a call made on request explains why.
bool ProposerAnneeSuivante(bool auDemarrage, DateHeure date)
{
    const DateHeure jour = OuAujourdhui(date);
    const int annee = AnneeDe(jour);
    const bool decembre = jour.VersDate().month() == 12;
    QVector<TxAnneeSuivante> lignes;
    QVector<TxAnneeSuivante> toutes;
    try {
        // Both lists are needed: lignes is what will be offered, and at start-up it comes from a
        // narrower query, while toutes serves further down to tell which counters have a year in
        // their prefix.
        toutes = TxCompteurs::AnneeSuivante(jour);
        lignes = auDemarrage ? TxCompteurs::AnneeSuivanteAProposer(jour) : toutes;
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("compteurs à passer à l'année suivante"))));
        return false;
    }
    if (lignes.isEmpty()) {
        if (auDemarrage)
            return false;
        // The wording depends on the month. On 10 December 2025 it names 2025 and 2024, since the
        // current year may then be prepared for its successor; in March 2026 it names 2025 alone.
        QString texte = decembre
            ? Format(Traduire("Aucun compteur ne porte l'année en cours ou la précédente à la fin de son préfixe (%s ou %s, "
                              "sur deux ou quatre chiffres). Rien à proposer."),
                     {QString::number(annee), QString::number(annee - 1)})
            : Format(Traduire("Aucun compteur ne porte l'année précédente (%s, sur deux ou quatre chiffres) à la fin de son "
                              "préfixe. Rien à proposer. Un compteur déjà passé à %s n'a rien à faire avant décembre."),
                     {QString::number(annee - 1), QString::number(annee)});
        texte += QStringLiteral("\n\n")
            + Traduire("Un compteur qui porte l'année dans le nombre (FC-26000052), ou qui ne la porte pas du tout, n'a "
                       "rien à faire au changement d'année : il continue.");
        Informer(TxPhrase::DuProgramme(texte), Traduire("Année suivante"));
        return false;
    }
    const bool echu = std::any_of(lignes.cbegin(), lignes.cend(), [](const auto& a) { return a.Echue; });
    const int t = echu ? annee : annee + 1;
    const QString titre = TitreAssistant(lignes, jour);

    // Sales counters whose prefix carries no year the roll-over knows.
    QStringList sansAnnee;
    // This note is optional: if the counters can't be read, the list is emptied and the assistant
    // opens without it.
    try {
        for (const TxCompteur& c : TxCompteurs::Lister()) {
            if (c.Categorie.compare(QLatin1String("VENTE"), Qt::CaseInsensitive) != 0)
                continue;
            // The search goes through toutes and not lignes, so a counter left out of the start-up
            // offer isn't wrongly reported as having no year.
            if (std::none_of(toutes.cbegin(), toutes.cend(), [&](const auto& a) { return a.Code == c.Code; }))
                sansAnnee << Format(QStringLiteral("%s (%s)"), {c.Libelle, LibellePrefixeCompteur(c.Prefixe)});
        }
    } catch (const std::exception&) {
        sansAnnee.clear();
    }
    QVector<TxChoixRappel> rappels;
    try {
        rappels = TxCompteurs::ChoixRappel(jour);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("dates de rappel"))));
        return false;
    }

    std::unique_ptr<TxFenetreDialogue> f(DialogueAnneeSuivante(lignes, sansAnnee, rappels, jour));
    QVector<TZov_Case*> cases = f->findChild<QScrollArea*>()->widget()->findChildren<TZov_Case*>();
    // findChildren makes no promise about matching the order on screen, so the boxes are sorted
    // from top to bottom. After that cases[i] belongs to lignes[i], which the loop below relies
    // on.
    std::sort(cases.begin(), cases.end(), [](const TZov_Case* x, const TZov_Case* y) { return x->y() < y->y(); });
    auto* liste = f->findChild<TZov_ListeDeroulante*>(QStringLiteral("Rappel"));

    QVector<TxAnneeSuivante> maintenant, prevoir, ecarter;
    // The window is shown again after a continue, with its ticks kept, because the same object is
    // reused. The loop is left by a return or, once the choices are settled, by the break.
    for (;;) {
        const int r = MontrerModal(f.get());
        if (r == mrRappeler) {
            DateHeure d;
            // The list holds codes, so the chosen one is matched with its date again.
            for (const TxChoixRappel& c : rappels)
                if (c.Code == liste->Valeur())
                    d = c.Date;
            try {
                TxCompteurs::FixerRappel(d);
            } catch (const std::exception& e) {
                MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), TxObjet::Le(Traduire("rappel"))));
                return false;
            }
            Informer(Format(Traduire("C'est noté : la numérotation vous sera reproposée à partir du %s."),
                            {DateEnLettres(d)}),
                     titre);
            return false;
        }
        if (r == mrOuvrirCompteurs) {
            OuvrirCompteurs();
            return false;
        }
        // Closing the window counts as "later". At start-up the first reminder date is recorded so
        // that the question doesn't return at each start; on request, the existing reminder is
        // left alone.
        if (r != mrOk && r != mrAppliquerMaintenant) {
            if (auDemarrage && !rappels.isEmpty()) {
                try {
                    TxCompteurs::FixerRappel(rappels.first().Date);
                } catch (const std::exception&) {
                    // Only a reminder: the assistant comes back at the next start.
                }
            }
            return false;
        }
        const bool tout = r == mrAppliquerMaintenant;
        // The three lists are emptied on each pass, otherwise a second round would add the same
        // counters twice.
        maintenant.clear();
        prevoir.clear();
        ecarter.clear();
        for (int i = 0; i < lignes.size(); ++i) {
            // An unticked row is declined, a ticked overdue row moves now, and a ticked future row
            // is planned. With "Appliquer maintenant" the future rows move now too. For example,
            // an overdue A, a future B and an unticked C give one row in each list with the main
            // button.
            if (!cases[i]->Coche())
                ecarter << lignes[i];
            else if (lignes[i].Echue || tout)
                maintenant << lignes[i];
            else
                prevoir << lignes[i];
        }
        // With the main button, having nothing ticked is a valid answer: each row is declined and
        // the loop ends. The message concerns the immediate move, which needs at least one row.
        if (tout && maintenant.isEmpty() && prevoir.isEmpty()) {
            Informer(TraduirePhrase("Aucun compteur n'est coché : rien à appliquer."));
            continue;
        }
        if (!maintenant.isEmpty()) {
            QString q = Format(TraduirePluriel("Passer %d compteur à l'année suivante ?",
                                               "Passer %d compteurs à l'année suivante ?", int(maintenant.size())),
                               {int(maintenant.size())})
                + u'\n';
            for (const TxAnneeSuivante& a : maintenant)
                q += u'\n' + Format(Traduire("  %s : %s → %s"), {a.Libelle, a.PrefixeActuel, a.PrefixePropose});
            q += QStringLiteral("\n\n");
            if (tout)
                q += Traduire("Ils passent tout de suite : vos documents de décembre porteront déjà la nouvelle année.")
                    + QStringLiteral("\n\n");
            q += Traduire("Chaque changement est inscrit au journal du compteur, avec le motif « Année suivante ».");
            // Moving counters asks for a second agreement, and a refusal goes back to the window
            // with nothing written yet. Plans alone don't pass through this question.
            if (!Confirmer(TxPhrase::DuProgramme(q), {}, TxGenreBouton::gbPrimaire))
                continue;
        }
        break;
    }

    bool bouge = false;
    try {
        // The declined and planned rows are recorded before any counter moves. If one of these
        // writes throws, the moves are skipped and the function returns false.
        for (const TxAnneeSuivante& a : ecarter)
            TxCompteurs::EcarterAnnee(a.Code, a.PrefixeActuel);
        for (const TxAnneeSuivante& a : prevoir)
            TxCompteurs::MarquerAnneePrevue(a.Code);
        // The user has now answered, so the reminder is replaced by an empty date.
        TxCompteurs::FixerRappel({});
        // The rows moved here needn't be in prevoir: PasserAnneeSuivante marks each success as
        // planned for the following years by itself.
        if (!maintenant.isEmpty())
            bouge = PasserAnneeSuivante(maintenant);
        if (!prevoir.isEmpty())
            Informer(TxPhrase::DuProgramme(Format(TraduirePluriel("C'est noté pour %d compteur : à la première ouverture de %d, le logiciel vous "
                                            "demandera de confirmer son passage, et ainsi chaque année.",
                                            "C'est noté pour %d compteurs : à la première ouverture de %d, le logiciel "
                                            "vous demandera de confirmer leur passage, et ainsi chaque année.",
                                            int(prevoir.size())),
                            {int(prevoir.size()), t})
                         + QStringLiteral("\n\n")
                         + Format(Traduire("D'ici là, pensez à terminer votre facturation %d : tant que vous n'aurez pas "
                                           "confirmé, les numéros resteront en %d."),
                                  {t - 1, t - 1})),
                     titre);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le passage"), TxObjet::Les(Traduire("compteurs à l'année suivante"))));
    }
    return bouge;
}

// The three steps have a fixed order: the notice about a move already made, the question on
// planned moves, then the offer for the remaining counters.
void VerifierAnneeSuivante(DateHeure date)
{
    const DateHeure jour = OuAujourdhui(date);
    TxAvisAnnee avis;
    if (TxCompteurs::LireAvisAnnee(avis)) {
        Informer(TxPhrase::DuProgramme(Format(Traduire("Le %s, %s a confirmé le passage à la nouvelle année en numérotant un document, comme vous "
                                 "l'aviez prévu :"),
                        {DateEnLettres(avis.Date), avis.Utilisateur})
                     + u'\n' + avis.Lignes + QStringLiteral("\n\n")
                     + Traduire("S'il vous reste des documents de l'année passée à numéroter, revenez à l'ancienne série "
                                "depuis la fiche du compteur, numérotez-les, puis repassez à la nouvelle : chaque série "
                                "reprend où elle en était.")),
                 Traduire("Année suivante"));
        // The notice is erased after the box has been closed, so it is still there at the next
        // start if the program stops while it is being shown.
        TxCompteurs::EffacerAvisAnnee();
    }
    ConfirmerAnneesPrevues(jour);
    // The list is read after the confirmations, so that it takes account of the counters they have
    // just moved.
    if (TxCompteurs::AnneeSuivanteAProposer(jour).isEmpty())
        return;
    // A reminder later than today holds the assistant back. With a reminder on 15 December, a
    // start on the 10th shows nothing and one on the 15th opens it.
    if (TxCompteurs::DateRappel().Jours() <= jour.Jours())
        ProposerAnneeSuivante(true, jour);
}

// Returns 0 to number the document, 1 to keep it as a draft and 2 to cancel. It compares the
// document's year with the counter's and asks only when they differ in a way handled below. It may
// move the counter before returning 0, so the caller should take the next number afterwards.
int ConfirmerAnneeNumerotation(const QString& code, DateHeure datePiece)
{
    const TxSituationAnnee s = TxCompteurs::SituationAnnee(code, datePiece);
    const QString titre = Traduire("Numérotation");
    // The counter is behind, for instance a document of 2026 with a counter still in 2025. What is
    // offered depends on the user: the right to change counters comes first, then an existing
    // plan, then neither.
    if (s.Ecart == eaCompteurEnRetard) {
        QString texte = Format(Traduire("Ce document est daté de %d, mais la numérotation « %s » est encore en %d : il "
                                        "prendrait le numéro %s."),
                               {s.AnneePiece, s.Libelle, s.AnneeCompteur, s.ProchainActuel})
            + QStringLiteral("\n\n");
        // A user with this right may move the counter at once, or number in the old year without
        // moving it.
        if (Autorise(ClePage, dModifier)) {
            texte += Format(Traduire("Passer à %d ouvre la série %s : son premier numéro sera %s. S'il vous reste des "
                                     "documents de %d à numéroter, faites-les d'abord."),
                            {s.AnneePiece, s.PrefixePropose, s.ProchainPropose, s.AnneeCompteur});
            const int c = ChoisirParmi(TxPhrase::DuProgramme(texte),
                                       {Format(Traduire("Passer à %d et numéroter"), {s.AnneePiece}),
                                        Format(Traduire("Numéroter en %d"), {s.AnneeCompteur}), Traduire("Annuler")},
                                       TxGenreDialogue::gdAlerte, titre, 0);
            if (c == 0)
                return PasserDepuisSituation(s, false) ? 0 : 2;
            return c == 1 ? 0 : 2;
        }
        // Without the right, the user may still confirm a move that was planned beforehand.
        // Numbering in the old year isn't among the choices here.
        if (s.Prevu) {
            texte += s.PrevuPar.isEmpty()
                ? Format(Traduire("Le passage à %d a été prévu le %s : vous pouvez le confirmer en numérotant ce document. "
                                  "Le premier numéro sera %s."),
                         {s.AnneePiece, JjMmAaaa(s.PrevuLe), s.ProchainPropose})
                : Format(Traduire("Le passage à %d a été prévu par %s le %s : vous pouvez le confirmer en numérotant ce "
                                  "document. Le premier numéro sera %s."),
                         {s.AnneePiece, s.PrevuPar, JjMmAaaa(s.PrevuLe), s.ProchainPropose});
            const int c = ChoisirParmi(TxPhrase::DuProgramme(texte),
                                       {Format(Traduire("Passer à %d et numéroter"), {s.AnneePiece}), Traduire("Annuler")},
                                       TxGenreDialogue::gdAlerte, titre, 0);
            // Passing true tells PasserAnnee that the move rests on the plan, and leaves out the
            // marking, which has been done already.
            if (c == 0)
                return PasserDepuisSituation(s, true) ? 0 : 2;
            return 2;
        }
        texte += Traduire("Le passage à la nouvelle année n'a pas encore été décidé, et vous n'avez pas le droit de modifier "
                          "les compteurs. Gardez ce document en brouillon en attendant une personne autorisée, ou "
                          "numérotez-le quand même : son numéro portera l'ancienne année, et ne pourra plus être changé.");
        const int c = ChoisirParmi(TxPhrase::DuProgramme(texte),
                                   {Traduire("Garder en brouillon"),
                                    Format(Traduire("Numéroter en %d quand même"), {s.AnneeCompteur})},
                                   TxGenreDialogue::gdAlerte, titre, 0);
        // Position 0 keeps the draft and so returns 1, while position 1 accepts the old year and
        // returns 0. Any other result cancels.
        return c == 0 ? 1 : c == 1 ? 0 : 2;
    }
    if (s.Ecart == eaCompteurEnAvance) {
        // The code is put in upper case so that "fc" and "FC" share one agreement; generation 3
        // and year 2026 give "3|FC|2026". The document's own year isn't part of the key, so one
        // agreement also covers documents of other past years while the counter stays in that
        // year.
        const QString cle = Format(QStringLiteral("%d|%s|%d"), {Connexion().Generation(), s.Code.toUpper(), s.AnneeCompteur});
        if (Accords().contains(cle))
            return 0;
        const QString texte = Format(Traduire("Ce document est daté de %d, mais la numérotation « %s » est déjà passée à %d "
                                              ": il prendra le numéro %s."),
                                     {s.AnneePiece, s.Libelle, s.AnneeCompteur, s.ProchainActuel})
            + QStringLiteral("\n\n")
            + Format(Traduire("Pour un numéro de %d : annulez, revenez à la série de %d depuis la fiche du compteur "
                              "(Administration ▸ Compteurs et numérotation), numérotez ce document, puis repassez à la nouvelle "
                              "série. Chaque série reprend où elle en était."),
                     {s.AnneePiece, s.AnneePiece});
        const int c = ChoisirParmi(TxPhrase::DuProgramme(texte), {Format(Traduire("Numéroter en %d"), {s.AnneeCompteur}), Traduire("Annuler")},
                                   TxGenreDialogue::gdAlerte, titre, 1);
        if (c != 0)
            return 2;
        // Only an acceptance is remembered; after a cancel, the next document asks again.
        Accords().insert(cle);
        return 0;
    }
    // The years raise no question, so numbering goes ahead without a box.
    return 0;
}

// ---------------------------------------------------------------------------
// The counters list

class TxModeleCompteurs : public QAbstractTableModel {
public:
    // The view is also the QObject parent, so it destroys the model. The model keeps no rows and
    // asks FVue for each value.
    explicit TxModeleCompteurs(TxVueCompteurs* vue) : QAbstractTableModel(vue), FVue(vue) {}
    // Qt expects a flat table to report no rows or columns under a valid parent; otherwise each
    // cell could be taken for a branch of a tree.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : FVue->NbLignes(); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(FVue->Colonnes().size());
    }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid())
            return {};
        const auto& c = FVue->Colonnes()[i.column()];
        if (role == Qt::DisplayRole)
            return FVue->Valeur(i.row(), c.Nom);
        // Whole-number columns are aligned to the right so that their digits line up; the other
        // types stay on the left, dates included.
        if (role == Qt::TextAlignmentRole)
            return int((c.Type == tcEntier ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < FVue->Colonnes().size())
            return FVue->Colonnes()[section].Titre;
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    // The reset makes the grid read everything again, and it drops the current row, which is why
    // Relire selects it afresh.
    void Recommencer()
    {
        beginResetModel();
        endResetModel();
    }

private:
    TxVueCompteurs* FVue;
};

namespace {

// The label is translated first and then made into an SQL literal, because it is placed directly
// in the query text. A translation may contain an apostrophe.
QString Cite(const char* libelle) { return LitteralSql(Traduire(QString::fromUtf8(libelle))); }

} // namespace

// The aliases are the names that DefinirColonnes uses, so the two must change together. Categories
// other than VENTE and ACHAT sort third and are labelled "Stock". TRIM takes away any padding that
// a CASE between texts of different lengths may add. A null or blank prefix shows "(aucun)".
QString TxVueCompteurs::SqlListe()
{
    return QStringLiteral("SELECT C.CODE, C.LIBELLE, C.CATEGORIE, C.ORDRE, "
                          " CASE C.CATEGORIE WHEN 'VENTE' THEN 1 WHEN 'ACHAT' THEN 2 ELSE 3 END AS ORDRE_CATEGORIE, "
                          " TRIM(CASE C.CATEGORIE WHEN 'VENTE' THEN ")
        + Cite("Ventes") + QStringLiteral(" WHEN 'ACHAT' THEN ") + Cite("Achats") + QStringLiteral(" ELSE ")
        + Cite("Stock") + QStringLiteral(" END) AS CATEGORIE_LIB,")
        + QStringLiteral("  CASE WHEN COALESCE(TRIM(C.PREFIXE), '') = '' THEN ") + Cite("(aucun)")
        + QStringLiteral(" ELSE TRIM(C.PREFIXE) END AS PREFIXE_LIB,") + QStringLiteral("  C.LONGUEUR, C.VALEUR,")
        + QStringLiteral("  ")
        + TxCompteurs::ExpressionProchain(QStringLiteral("C.PREFIXE"), QStringLiteral("C.LONGUEUR"), QStringLiteral("C.VALEUR"))
        + QStringLiteral("    AS PROCHAIN,") + QStringLiteral("  C.DERNIER_LE,")
        + QStringLiteral("  TRIM(CASE WHEN C.SEQUENCE_CONTINUE THEN ") + Cite("Oui")
        + QStringLiteral("    ELSE '' END) AS SUITE_CONTINUE,") + QStringLiteral("  C.NB_SERIES")
        + QStringLiteral("  FROM V_COMPTEURS C");
}

// The order matters: the columns come before the model and the grid that read them, and Relire
// comes after both because it resets the one and selects in the other.
TxVueCompteurs::TxVueCompteurs(QWidget* parent) : TxVue(parent)
{
    SetCle(ClePage);
    SetTitre(Traduire("Compteurs et numérotation"));
    auto bouton = [this](const QString& cle, const QString& libelle, int glyphe, TxGenreBouton genre) {
        auto* b = new TZov_Bouton(this);
        b->SetCle(cle);
        b->SetLibelle(libelle);
        b->SetGlyphe(glyphe);
        b->SetGenre(genre);
        // The key is captured by value, since the parameter is gone by the time the button is
        // clicked.
        b->OnClick = [this, cle](QObject*) { ExecuterAction(cle); };
        return b;
    };
    FBtModifier = bouton(QStringLiteral("CPT_MODIFIER"), Traduire("Modifier"), GlypheModifier, TxGenreBouton::gbPrimaire);
    FBtAnnee = bouton(QStringLiteral("CPT_ANNEE"), Traduire("Année suivante..."), GlypheCalendrier, TxGenreBouton::gbSecondaire);
    FBtActualiser = bouton(QStringLiteral("ACTUALISER"), Traduire("Actualiser"), GlypheActualiser, TxGenreBouton::gbSecondaire);
    // ExecuterAction doesn't know the key "ACTUALISER" and would return false, so this button gets
    // its own handler.
    FBtActualiser->OnClick = [this](QObject*) { Rafraichir(); };

    FEtiRegle = new TZov_Etiquette(this);
    FEtiRegle->SetRole(TxRoleTexte::rtFaible);
    FEtiRegle->SetMultiligne(true);
    FEtiRegle->SetTexte(Traduire("Le logiciel ne remet jamais rien à zéro. Changer de préfixe ouvre une série : l'ancienne "
                                 "garde sa valeur, et l'on peut y revenir. Une série ne redescend jamais."));

    FOptions = TxOptionsListe::Defaut();
    FOptions.ColonnesFigees = 2;
    DefinirColonnes();
    const int ppp = PixelsParPouce(this);
    FModele = new TxModeleCompteurs(this);
    FGrille = new QTableView(this);
    FGrille->setObjectName(QStringLiteral("Compteurs"));
    FGrille->setModel(FModele);
    FGrille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrille->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrille->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrille->setAlternatingRowColors(FOptions.AvecZebrage);
    FGrille->setShowGrid(FOptions.AvecQuadrillage);
    FGrille->verticalHeader()->hide();
    FGrille->verticalHeader()->setDefaultSectionSize(zov::Echelle(28, ppp));
    FGrille->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FGrille->setFont(PolicePour(Polices().Nom, Polices().Taille, false, ppp));
    for (int i = 0; i < FColonnes.size(); ++i) {
        // Widths are kept in 96 dpi units and scaled here. Hidden columns get one as well, ready
        // for when they are shown.
        FGrille->setColumnWidth(i, zov::Echelle(FColonnes[i].Largeur, ppp));
        FGrille->setColumnHidden(i, !FColonnes[i].Visible);
    }
    connect(FGrille, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { OuvrirLigne(i.row()); });
    Relire();
    MajBoutons();
    Placer();
}

TxVueCompteurs::~TxVueCompteurs() = default;

// CODE and VALEUR are hidden but still read. CODE has to stay in the list, because CleDeLigne
// finds the counter of a row through it.
void TxVueCompteurs::DefinirColonnes()
{
    FColonnes.clear();
    const struct {
        const char* Nom;
        const char* Titre;
        TxTypeColonne Type;
        int Largeur;
        bool Visible, Protegee;
    } colonnes[] = {
        {"CATEGORIE_LIB", "Catégorie", tcTexte, 100, true, false},
        {"LIBELLE", "Document", tcTexte, 230, true, true},
        {"PREFIXE_LIB", "Préfixe", tcTexte, 80, true, false},
        {"LONGUEUR", "Longueur", tcEntier, 80, true, false},
        {"PROCHAIN", "Prochain numéro", tcTexte, 160, true, false},
        {"DERNIER_LE", "Dernier attribué le", tcDateHeure, 150, true, false},
        {"SUITE_CONTINUE", "Suite continue", tcTexte, 110, true, false},
        {"NB_SERIES", "Séries", tcEntier, 70, true, false},
        {"CODE", "Code", tcTexte, 90, false, false},
        {"VALEUR", "Dernier numéro (valeur)", tcEntier, 130, false, false},
    };
    for (const auto& c : colonnes)
        FColonnes.push_back({QString::fromLatin1(c.Nom), Traduire(QString::fromUtf8(c.Titre)), c.Type, c.Largeur, c.Visible,
                             c.Protegee});
}

// Reads the whole list again and puts the selection back on the same counter. The rows are
// gathered in a local list, so after a failed read the grid still shows the former ones.
void TxVueCompteurs::Relire()
{
    // The counter is remembered by its code and not by its row number, as a new read may move it.
    // With no current row the key is empty and nothing is selected again.
    const QString cle = FGrille ? CleDeLigne(LigneCourante()) : QString();
    QVector<QStringList> lignes;
    try {
        auto t = Connexion().TransactionLecture();
        // The query is wrapped in an outer SELECT so that the sort can use the aliases, such as
        // ORDRE_CATEGORIE. CODE comes last to settle equal ranks.
        TxRequete q(Connexion(), *t,
                    QStringLiteral("SELECT * FROM (") + SqlListe()
                        + QStringLiteral(") X ORDER BY X.ORDRE_CATEGORIE, X.ORDRE, X.CODE"));
        for (q.Ouvrir(); !q.Eof(); q.Suivant()) {
            QStringList l;
            for (const Colonne& c : FColonnes)
                l << FormaterValeurListe(q[c.Nom], c.Type);
            lignes << l;
        }
        q.Fermer();
        t->Valider();
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::La(Traduire("liste des compteurs"))));
        return;
    }
    FLignes = lignes;
    FModele->Recommencer();
    for (int i = 0; i < FLignes.size(); ++i)
        if (!cle.isEmpty() && Valeur(i, QStringLiteral("CODE")) == cle)
            FGrille->setCurrentIndex(FModele->index(i, 0));
}

// Looks the column up by name and gives an empty string for an unknown name or a row outside the
// list. Callers can therefore pass -1 from LigneCourante without a test.
QString TxVueCompteurs::Valeur(int ligne, const QString& champ) const
{
    if (ligne < 0 || ligne >= FLignes.size())
        return {};
    for (int i = 0; i < FColonnes.size(); ++i)
        if (FColonnes[i].Nom == champ)
            return FLignes[ligne].value(i);
    return {};
}

void TxVueCompteurs::MajBoutons() { FBtAnnee->setEnabled(Autorise(ClePage, dModifier)); }

// The list is read again on each activation, since counters may have changed while another screen
// was in front. The right to start the yearly move is checked again at the same time.
void TxVueCompteurs::Activer()
{
    TxVue::Activer();
    Relire();
    MajBoutons();
    FGrille->setFocus(Qt::OtherFocusReason);
}

void TxVueCompteurs::Rafraichir() { Relire(); }

int TxVueCompteurs::LigneCourante() const
{
    const QModelIndex i = FGrille->currentIndex();
    return i.isValid() ? i.row() : -1;
}

QString TxVueCompteurs::CleDeLigne(int ligne) { return Valeur(ligne, QStringLiteral("CODE")); }

// Row numbers outside the list are ignored, as is the whole call when no hook for opening forms is
// set.
void TxVueCompteurs::OuvrirLigne(int ligne)
{
    if (ligne >= 0 && ligne < NbLignes() && SurOuvrirFiche)
        SurOuvrirFiche(QStringLiteral("PARAM.COMPTEURS.FICHE"), CleDeLigne(ligne), ClePage);
}

// The result says whether the key is known, not whether the action succeeded: a missing selection
// or a refused right still returns true.
bool TxVueCompteurs::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("CPT_MODIFIER")) {
        const int l = LigneCourante();
        if (l >= 0 && l < NbLignes())
            OuvrirLigne(l);
        else
            Informer(TraduirePhrase("Choisissez d'abord un compteur."));
        return true;
    }
    if (cle == QLatin1String("CPT_ANNEE")) {
        // The right is tested here too, because the action can be called by its key without going
        // through the disabled button.
        if (!ExigerDroit(ClePage, dModifier))
            return true;
        if (ProposerAnneeSuivante(false, {})) {
            // When the hook is set, the refresh is left to it; without it, the view reads its own
            // list again.
            if (SurDonneesChangees)
                SurDonneesChangees(ClePage);
            else
                Rafraichir();
        }
        return true;
    }
    return false;
}

void TxVueCompteurs::resizeEvent(QResizeEvent* e)
{
    TxVue::resizeEvent(e);
    Placer();
}

void TxVueCompteurs::Placer()
{
    // A resize can arrive while the constructor is still at work; the constructor calls Placer
    // itself once the controls exist.
    if (!FGrille)
        return;
    const int m = Echelle(12);
    const int hb = Echelle(Mesures().HauteurBouton);
    int x = m;
    for (TZov_Bouton* b : {FBtModifier, FBtAnnee, FBtActualiser}) {
        // Each button takes the width it asks for, with a scaled minimum of 90, and pushes the
        // next one along, so longer translations don't overlap.
        const int w = std::max(b->LargeurSouhaitee(), Echelle(90));
        b->setGeometry(x, m, w, hb);
        x += w + Echelle(8);
    }
    const int y = m + hb + Echelle(8);
    FEtiRegle->setGeometry(m, y, width() - 2 * m, Echelle(36));
    const int yg = y + Echelle(36) + Echelle(4);
    // The grid takes what is left below the text. In a very low window the difference could fall
    // below zero, so it is held at 0.
    FGrille->setGeometry(m, yg, width() - 2 * m, std::max(height() - yg - m, 0));
}

} // namespace zov
