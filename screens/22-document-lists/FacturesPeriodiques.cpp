/*
 * Lists the periodic quotes due up to a chosen date and generates the documents for the ticked
 * ones. The rows live in FLignes; the table holds no copy and reads or writes its cells through
 * callbacks. A search refills FLignes, ticks change it, and a generation writes each quote's
 * outcome back into its row, after which the banner and buttons are recomputed from the rows.
 * FEnCours blocks editing and the other actions during a generation, because the progress callback
 * lets interface events through.
 */
#include "screens/22-document-lists/FacturesPeriodiques.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "data/documents/Ventes.h"
#include "data/reference/ListesChoix.h"
#include "screens/22-document-lists/Transferts.h"
#include "ui/editor/CourrielPieces.h"
#include "ui/editor/Editeur.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>

namespace zov {

namespace {

const QString Crlf = QStringLiteral("\r\n");

// Column positions as the table callbacks receive them. They must follow the order of the
// DefinirColonnes call in Construire, from cpPris = 0 to cpRes = 8.
enum { cpPris, cpDevis, cpClient, cpNom, cpPer, cpEch, cpCible, cpTtc, cpRes };

// An empty date gives empty text instead of a formatted invalid date.
QString JjMmAaaa(DateHeure d) { return d.EstVide() ? QString() : d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// A quote that names no target type generates a FACCLI. The displayed label and the form opened
// afterwards both go through this default, so they agree.
QString Cible(const TxDevisPeriodique& d) { return d.Cible.isEmpty() ? QStringLiteral("FACCLI") : d.Cible; }

} // namespace

// The count picks the singular or plural wording, then fills it. The date paragraph appears only
// when a common date was chosen; without one, anticipes is ignored. For 5 quotes of which 2 fall
// due after the chosen date, the text announces 5 documents, then says that 2 of them are dated
// before their due date.
QString TexteConfirmationPeriodiques(int nombre, int anticipes, DateHeure datePiece, bool brouillon)
{
    QString t = brouillon ? Format(TraduirePluriel("%d document va être généré, en brouillon.",
                                                   "%d documents vont être générés, en brouillon.", nombre),
                                   {nombre})
                          : Format(TraduirePluriel("%d document va être généré et numéroté.",
                                                   "%d documents vont être générés et numérotés.", nombre),
                                   {nombre});
    if (!datePiece.EstVide()) {
        t += Crlf + Crlf;
        t += anticipes == 0
            ? Format(Traduire("Les documents seront datés du %s."), {JjMmAaaa(datePiece)})
            : Format(TraduirePluriel("%d document sera daté du %s, avant son échéance : facturation anticipée. La période "
                                     "couverte reste celle de l'échéance.",
                                     "%d documents seront datés du %s, avant leur échéance : facturation anticipée. La "
                                     "période couverte reste celle de l'échéance.",
                                     anticipes),
                     {anticipes, JjMmAaaa(datePiece)});
    }
    return t + Crlf + Crlf + Traduire("Chaque devis avancera à son échéance suivante. Continuer ?");
}

// Sets alerte as soon as one quote was refused, and the caller uses it to choose between a warning
// and a plain message. With 5 results and 2 refusals, it gives 3 documents generated, 2 quotes
// refused, then the reasons. Without refusals only resultats is shown, which then equals generes.
QString TexteFinPeriodiques(int generes, int resultats, const QStringList& refus, bool& alerte)
{
    alerte = !refus.isEmpty();
    if (!alerte)
        return Format(TraduirePluriel("%d document généré. Le devis a avancé à son échéance suivante.",
                                      "%d documents générés. Chaque devis a avancé à son échéance suivante.", resultats),
                      {resultats});
    QString t = Format(TraduirePluriel("%d document généré, %d devis refusé :", "%d documents générés, %d devis refusés :",
                                       generes),
                       {generes, int(refus.size())});
    for (const QString& l : LignesListees(refus))
        t += Crlf + l;
    return t + Crlf + Crlf
        + Traduire("Un devis refusé n'a pas bougé : sa prochaine échéance reste la même. Corrigez la cause, recochez-le et "
                   "Générez à nouveau.");
}

TxVueFacturesPeriodiques::TxVueFacturesPeriodiques(QWidget* parent)
    : TxVue(parent)
{
    SetTitre(Traduire("Factures périodiques"));
}

// The controls are created at the first activation, not in the constructor; later activations find
// FConstruit set and keep the rows and choices as they were.
void TxVueFacturesPeriodiques::Activer()
{
    TxVue::Activer();
    Construire();
}

void TxVueFacturesPeriodiques::Construire()
{
    if (FConstruit)
        return;
    // Set before the controls exist, so a call arriving during construction returns at once. It
    // also means that an exception escaping from here would leave the screen half built for good.
    FConstruit = true;
    QWidget* haut = xDisposerPanneauBandeauTableau(this, 150, FBandeau, FTab);
    FTab->SetMessageVide(Traduire("Choisissez la date, puis Chercher : les devis périodiques dont l'échéance est passée ou "
                                  "arrive s'affichent, cochés."));

    FDtJusquAu = xPlacer(new TZov_Date, haut, 20, 12, 170, 72);
    FDtJusquAu->SetTitre(Traduire("Échéances jusqu'au"));
    FDtJusquAu->SetValeur(DateHeure::Aujourdhui());
    FDtJusquAu->setToolTip(Traduire("Les devis dont la prochaine échéance est à cette date ou avant"));
    FLsPeriodicite = xPlacer(new TZov_ListeDeroulante, haut, 205, 12, 240, 72);
    FLsPeriodicite->SetTitre(Traduire("Périodicité"));
    // An empty choice is valid and stands for every periodicity.
    FLsPeriodicite->SetAvecVide(true);
    FLsPeriodicite->SetAvecCode(false);
    FLsPeriodicite->SetIndication(Traduire("Vide : toutes"));
    // A failed read is reported and construction goes on: the screen remains usable, with no
    // periodicity to choose from.
    try {
        FLsPeriodicite->Definir(TxReferences::Periodicites());
        FLsPeriodicite->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("periodicites")));
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("périodicités"))));
    }
    FDtDatePiece = xPlacer(new TZov_Date, haut, 460, 12, 250, 72);
    FDtDatePiece->SetTitre(Traduire("Date des documents"));
    FDtDatePiece->Edit()->setPlaceholderText(Traduire("Vide : l'échéance de chaque devis"));
    // On two lines beside the dates: the band holds on a 1360-pixel screen.
    FCbBrouillon = xPlacer(new TZov_Case, haut, 730, 26, 360, 44);
    FCbBrouillon->SetLibelle(Traduire("Garder les documents en brouillon, pour les relire avant de les numéroter"));
    auto bouton = [haut](const QString& libelle, int x, int l, TxGenreBouton genre) {
        TZov_Bouton* r = xPlacer(new TZov_Bouton, haut, x, 100, l, 34);
        r->SetLibelle(libelle);
        r->SetGenre(genre);
        return r;
    };
    FBtChercher = bouton(Traduire("Chercher"), 20, 150, TxGenreBouton::gbSecondaire);
    FBtChercher->SetGlyphe(59169);
    FBtTout = bouton(Traduire("Tout cocher"), 180, 130, TxGenreBouton::gbSecondaire);
    FBtRien = bouton(Traduire("Rien"), 320, 100, TxGenreBouton::gbSecondaire);
    FBtGenerer = bouton(Traduire("Générer les documents"), 440, 240, TxGenreBouton::gbPrimaire);
    // MajBoutons is not called during construction, so the two buttons that depend on the rows are
    // disabled by hand until a search or a tick updates them.
    FBtGenerer->setEnabled(false);
    FBtCourriel = bouton(Traduire("Envoyer par e-mail…"), 700, 210, TxGenreBouton::gbSecondaire);
    FBtCourriel->SetGlyphe(GlypheCourriel);
    FBtCourriel->setToolTip(Traduire("Les documents numérotés de cette génération, un message par client"));
    FBtCourriel->setEnabled(false);
    FJauge = xPlacer(new TZov_Jauge, haut, 930, 105, 160, 24);
    FJauge->hide();
    FBtChercher->OnClick = [this](QObject*) { ClicChercher(); };
    FBtTout->OnClick = [this](QObject*) { ClicTout(); };
    FBtRien->OnClick = [this](QObject*) { ClicRien(); };
    FBtGenerer->OnClick = [this](QObject*) { ClicGenerer(); };
    FBtCourriel->OnClick = [this](QObject*) { ClicCourriel(); };

    // Only a cell type that uses decimals is concerned by the 2; the last argument aligns amounts
    // to the right.
    auto colonne = [](const char* cle, const QString& titre, int largeur, TxTypeCellule type, bool droite = false) {
        TxColonneTableau c = ColonneTableau(QLatin1String(cle), titre, largeur, type);
        c.Decimales = 2;
        c.Droite = droite;
        return c;
    };
    // PRIS is the single editable column, a tick box; the others are fixed. Moving a column here
    // means moving its value in the cp enum too.
    FTab->DefinirColonnes({colonne("PRIS", QString(), 36, ceCase), colonne("DEVIS", Traduire("Devis"), 110, ceFige),
                           colonne("CLIENT", Traduire("Client"), 90, ceFige), colonne("NOM", Traduire("Nom"), 220, ceFige),
                           colonne("PER", Traduire("Périodicité"), 180, ceFige),
                           colonne("ECH", Traduire("Échéance"), 90, ceFige),
                           colonne("CIBLE", Traduire("Génère"), 110, ceFige),
                           colonne("TTC", Traduire("TTC"), 100, ceFige, true),
                           colonne("RES", Traduire("Résultat"), 520, ceFige)});
    FTab->OnLireCellule = [this](QObject*, int l, int c) { return LireCellule(l, c); };
    FTab->OnEcrireCellule = [this](QObject*, int l, int c, const QString& v, QString& m) {
        return EcrireCellule(l, c, v, m);
    };
    FTab->OnCouleurLigne = [this](QObject*, int l, TColor& texte) {
        if (l < 0 || l >= FLignes.size())
            return;
        // The error colour is tested first, so it wins over the faded colour of a generated row.
        if (FLignes[l].Erreur)
            texte = Couleurs().Alerte;
        else if (FLignes[l].Generee())
            texte = Couleurs().TexteFaible;
    };
    FTab->OnDoubleClic = [this](QObject*) { Ouvrir(FTab->LigneCourante()); };
    MajBandeau();
}

// The range check matters because the table's row count can lag behind FLignes: ClicChercher
// empties the rows first and updates the table only after any error message has been shown.
QString TxVueFacturesPeriodiques::LireCellule(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FLignes.size())
        return {};
    const TxLignePeriodique& l = FLignes[ligne];
    const TxDevisPeriodique& d = l.Devis;
    switch (colonne) {
    case cpPris:
        return l.Coche ? QStringLiteral("1") : QString();
    case cpDevis:
        return d.Numero;
    case cpClient:
        return d.CodeClient;
    case cpNom:
        return d.NomClient;
    case cpPer:
        // Falls back on the periodicity's code when it has no label.
        return d.LibellePeriodicite.isEmpty() ? d.Periodicite : d.LibellePeriodicite;
    case cpEch:
        return JjMmAaaa(d.Echeance);
    case cpCible:
        return TxPiecesVente::LibelleType(Cible(d));
    case cpTtc:
        return FormaterDecimales(d.TotalTtc, 2);
    case cpRes:
        return l.Resultat;
    default:
        return {};
    }
}

// Accepts only the tick column, and nothing while a generation is running. A refusal on a
// generated row also fills message, so the user learns that a new search is needed; the other
// refusals stay silent.
bool TxVueFacturesPeriodiques::EcrireCellule(int ligne, int colonne, const QString& valeur, QString& message)
{
    if (ligne < 0 || ligne >= FLignes.size() || colonne != cpPris || FEnCours)
        return false;
    TxLignePeriodique& l = FLignes[ligne];
    if (l.Generee()) {
        message = Traduire("Ce document est généré : Chercher à nouveau pour revoir le devis à sa prochaine échéance.");
        return false;
    }
    // Empty text and "0" untick the row; any other value ticks it.
    l.Coche = !valeur.isEmpty() && valeur != QLatin1String("0");
    MajBandeau();
    MajBoutons();
    return true;
}

// Starts from an empty list, so a failed search leaves no rows rather than those of the previous
// one. Resetting both counters returns the banner to its wording from before a generation.
void TxVueFacturesPeriodiques::ClicChercher()
{
    FLignes.clear();
    FGenere = FEnErreur = 0;
    try {
        for (const TxDevisPeriodique& d :
             TxPiecesVente::DevisPeriodiquesDus(FDtJusquAu->Valeur(), FLsPeriodicite->Valeur())) {
            TxLignePeriodique l;
            l.Devis = d;
            FLignes.push_back(l);
        }
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La recherche"), TxObjet::Les(Traduire("devis périodiques"))));
    }
    FTab->SetNbLignes(int(FLignes.size()));
    FTab->Rafraichir();
    MajBandeau();
    MajBoutons();
}

void TxVueFacturesPeriodiques::ClicTout()
{
    // Generated rows are unticked instead, since their quote must be searched again before it can
    // be billed at its next due date.
    for (TxLignePeriodique& l : FLignes)
        l.Coche = !l.Generee();
    FTab->Rafraichir();
    MajBandeau();
    MajBoutons();
}

void TxVueFacturesPeriodiques::ClicRien()
{
    for (TxLignePeriodique& l : FLignes)
        l.Coche = false;
    FTab->Rafraichir();
    MajBandeau();
    MajBoutons();
}

// Opens the quote while the row has no document, then the generated document. The document's list
// key depends on its type, with VENTES.FACTURES when the type has none.
void TxVueFacturesPeriodiques::Ouvrir(int ligne)
{
    if (ligne < 0 || ligne >= FLignes.size() || !SurOuvrirFiche)
        return;
    const TxLignePeriodique& l = FLignes[ligne];
    if (l.IdPiece <= 0) {
        SurOuvrirFiche(QStringLiteral("VENTES.DEVIS.FICHE"), QString::number(l.Devis.IdDevis), QStringLiteral("VENTES.DEVIS"));
        return;
    }
    QString cle = TxPiecesVente::CleDroits(Cible(l.Devis));
    if (cle.isEmpty())
        cle = QStringLiteral("VENTES.FACTURES");
    SurOuvrirFiche(cle + QStringLiteral(".FICHE"), QString::number(l.IdPiece), cle);
}

// Recomputes everything from the rows, so it can be called after any change. Amounts are the
// quotes' totals including tax, even in the generated part, where the documents' own totals are
// not read.
void TxVueFacturesPeriodiques::MajBandeau()
{
    // Does nothing until Construire has created the controls.
    if (!FBandeau)
        return;
    if (FLignes.isEmpty()) {
        FBandeau->SetTexte(Traduire("Un devis se facture périodiquement quand sa page Conditions porte une périodicité et une "
                                    "prochaine échéance."));
        return;
    }
    Monnaie total, coche, genere;
    int coches = 0;
    for (const TxLignePeriodique& l : std::as_const(FLignes)) {
        total += l.Devis.TotalTtc;
        if (l.Coche) {
            ++coches;
            coche += l.Devis.TotalTtc;
        }
        if (l.Generee())
            genere += l.Devis.TotalTtc;
    }
    // Both counters at zero mean no outcome since the last search. With quotes of 100, 200 and 50,
    // the first two ticked, the banner gives 3 quotes due for 350 and 2 ticked for 300. After a
    // generation it gives the documents generated, the errors and what is still ticked.
    if (FGenere + FEnErreur == 0)
        FBandeau->SetTexte(Format(Traduire("%d devis à échéance, %s TTC ; "), {int(FLignes.size()), FormaterDecimales(total, 2)})
                           + Format(TraduirePluriel(QStringLiteral("%d coché, %s TTC."), QStringLiteral("%d cochés, %s TTC."), coches),
                                    {coches, FormaterDecimales(coche, 2)}));
    else
        FBandeau->SetTexte(
            Format(TraduirePluriel(QStringLiteral("%d document généré, %s TTC ; %d en erreur ; "),
                                   QStringLiteral("%d documents générés, %s TTC ; %d en erreur ; "), FGenere),
                   {FGenere, FormaterDecimales(genere, 2), FEnErreur})
            + Format(TraduirePluriel(QStringLiteral("%d devis encore coché, %s TTC."), QStringLiteral("%d devis encore cochés, %s TTC."),
                                     coches),
                     {coches, FormaterDecimales(coche, 2)}));
}

// Generating needs a chosen row, the right to create invoices and no generation in progress. The
// right is only tested here; ClicGenerer demands it again when clicked.
void TxVueFacturesPeriodiques::MajBoutons()
{
    if (!FBtGenerer)
        return;
    const bool choisie =
        std::any_of(FLignes.cbegin(), FLignes.cend(), [](const TxLignePeriodique& l) { return l.Choisie(); });
    FBtGenerer->setEnabled(!FEnCours && choisie && Autorise(QStringLiteral("VENTES.FACTURES"), dCreer));
    FBtCourriel->setEnabled(!FEnCours && !PiecesAEnvoyer().isEmpty());
}

// Keeps numbered documents only: drafts and refused quotes are left out. Several rows may carry
// the same document, which is then sent once: rows with pieces 12, 12 and a draft 15 give just 12.
QVector<qint64> TxVueFacturesPeriodiques::PiecesAEnvoyer() const
{
    QVector<qint64> r;
    for (const TxLignePeriodique& l : FLignes)
        if (l.IdPiece > 0 && !l.Erreur && l.Numerote && !r.contains(l.IdPiece))
            r << l.IdPiece;
    return r;
}

void TxVueFacturesPeriodiques::ClicCourriel()
{
    if (!FEnCours)
        xEnvoyerPiecesParCourriel(PiecesAEnvoyer(), this);
}

// FEnCours must change before MajBoutons runs, which reads it. The generate and e-mail buttons are
// missing from the list because unlocking must not enable them blindly; MajBoutons decides
// according to the rows.
void TxVueFacturesPeriodiques::Verrouiller(bool enCours)
{
    FEnCours = enCours;
    for (QWidget* w : std::initializer_list<QWidget*>{FBtChercher, FBtTout, FBtRien, FDtJusquAu, FDtDatePiece,
                                                      FLsPeriodicite, FCbBrouillon, FTab})
        w->setEnabled(!enCours);
    if (!enCours)
        FJauge->hide();
    MajBoutons();
}

void TxVueFacturesPeriodiques::ClicGenerer()
{
    // ValiderSaisie comes before the rows are read, so a tick still being edited is counted, and
    // the dates must be readable before they are used below.
    if (FEnCours || !ExigerDroit(QStringLiteral("VENTES.FACTURES"), dCreer) || !FTab->ValiderSaisie() || !xDatesLisibles(this))
        return;
    QVector<qint64> ids;
    int anticipes = 0;
    DateHeure derniere;
    const DateHeure datePiece = FDtDatePiece->Valeur();
    for (const TxLignePeriodique& l : std::as_const(FLignes)) {
        if (!l.Choisie())
            continue;
        ids << l.Devis.IdDevis;
        // Only days are compared. With documents dated 10 March, a quote due on 15 March is billed
        // early, while one due on 10 March at 18:00 is not.
        if (!datePiece.EstVide() && l.Devis.Echeance.SansHeure() > datePiece.SansHeure())
            ++anticipes;
        // The latest due date among the chosen quotes stands in for the document date in the
        // numbering check when no common date is given.
        if (l.Devis.Echeance > derniere)
            derniere = l.Devis.Echeance;
    }
    if (ids.isEmpty()) {
        Alerter(TraduirePhrase("Cochez au moins un devis."));
        return;
    }
    bool brouillon = FCbBrouillon->Coche();
    // Numbering asks for confirmation with the danger button, drafts with the ordinary one.
    if (!Confirmer(TxPhrase::DuProgramme(TexteConfirmationPeriodiques(int(ids.size()), anticipes, datePiece, brouillon)), QString(),
                   brouillon ? TxGenreBouton::gbPrimaire : TxGenreBouton::gbDanger))
        return;
    // The answer 2 abandons the generation, 1 switches it to drafts and anything else goes on with
    // numbering, as does an absent handler. With no common date and quotes due on 28 December and
    // 3 January, the date submitted is 3 January.
    if (!brouillon) {
        const int annee = SurConfirmerAnneeNumerotation
            ? SurConfirmerAnneeNumerotation(QStringLiteral("FACCLI"), datePiece.EstVide() ? derniere : datePiece)
            : 0;
        if (annee == 2)
            return;
        brouillon = annee == 1;
    }
    FJauge->SetTexte(QString());
    FJauge->Avancer(0, int(ids.size()));
    FJauge->show();
    // Locking comes before the work because processEvents, called at each progress step, delivers
    // pending clicks. A search or a second generation started then would change FLignes in the
    // middle of this one.
    Verrouiller(true);
    QVector<TxResultatPeriodique> resultats;
    try {
        resultats = TxPiecesVente::FacturerPeriodiques(
            ids, FDtJusquAu->Valeur(), brouillon,
            [this](int p, int t) {
                FJauge->Avancer(p, t);
                QCoreApplication::processEvents();
            },
            datePiece);
    } catch (...) {
        // Unlocks before passing the exception on; otherwise the controls would stay disabled. The
        // rows keep their ticks and their earlier outcomes.
        Verrouiller(false);
        throw;
    }
    Verrouiller(false);
    QStringList refus, avis;
    // Results are matched to rows by quote identifier, not by position, since ids holds only the
    // chosen rows. A row without a result is left as it was.
    for (const TxResultatPeriodique& r : std::as_const(resultats))
        for (TxLignePeriodique& l : FLignes) {
            if (l.Devis.IdDevis != r.IdDevis)
                continue;
            // Refused quotes lose their tick too, which is why the closing message asks to tick
            // them again once the cause is corrected.
            l.Coche = false;
            l.Erreur = !r.Erreur.isEmpty();
            l.IdPiece = r.IdPiece;
            // The row shows the refusal, the document's number, or "(brouillon)" when it was
            // created without one. Numerote follows the same test and decides whether the document
            // can be e-mailed.
            l.Resultat = l.Erreur ? r.Erreur : r.NumeroPiece.isEmpty() ? Traduire("(brouillon)") : r.NumeroPiece;
            l.Numerote = !l.Erreur && !r.NumeroPiece.isEmpty();
            if (l.Erreur)
                refus << QStringLiteral("• ") + l.Devis.Numero + QStringLiteral(" : ") + r.Erreur;
            else if (!r.Avis.isEmpty()) {
                // A notice does not make the row an error: it follows the number in the result
                // column and is repeated in the closing message.
                l.Resultat += QStringLiteral(" : ") + r.Avis;
                avis << QStringLiteral("• ") + r.NumeroPiece + QStringLiteral(" ") + r.Avis;
            }
        }
    // Counts over all rows, not just this run's: 3 documents from a first run and 2 from a second
    // give 5 in the banner, until the next search resets it.
    FGenere = FEnErreur = 0;
    for (const TxLignePeriodique& l : std::as_const(FLignes)) {
        if (l.Erreur)
            ++FEnErreur;
        else if (!l.Resultat.isEmpty())
            ++FGenere;
    }
    FTab->Rafraichir();
    MajBandeau();
    MajBoutons();
    bool alerte = false;
    // The closing message, unlike the banner, covers this run alone.
    const int generes = int(resultats.size()) - int(refus.size());
    QString fin = TexteFinPeriodiques(generes, int(resultats.size()), refus, alerte);
    // Documents dated today to keep their series in date order, each named.
    if (!avis.isEmpty())
        fin += QStringLiteral("\r\n\r\n") + avis.join(QStringLiteral("\r\n"));
    if (alerte)
        Alerter(TxPhrase::DuProgramme(fin));
    else
        Informer(TxPhrase::DuProgramme(fin));
    // Comes last, once the message is closed. The generated type varies with the quote, so the
    // invoice, order and delivery lists are all notified, as is the quote list because the billed
    // quotes moved to their next due date.
    if (SurDonneesChangees)
        for (const char* cle : {"VENTES.FACTURES", "VENTES.COMMANDES", "VENTES.BL", "VENTES.DEVIS"})
            SurDonneesChangees(QLatin1String(cle));
}

} // namespace zov
