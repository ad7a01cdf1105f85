/*
 * Turns a batch of existing documents into documents of another type, from search to report. Free
 * functions keyed by type codes and by the screen key hold the rules and wording; the view applies
 * them. FLignes holds the documents found, FVisibles indexes the rows the filter lets through,
 * FDetails expands the ticked documents into lines, and FSaisies keeps typed quantities by line
 * id. Changing the origin empties all of these, then resets the target and its boxes. A transfer
 * builds requests, prepares them for the confirmation, runs them, and writes each result back to
 * its row. FEnCours blocks edits and new runs meanwhile.
 */
#include "screens/22-document-lists/Transferts.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/documents/ChargementPiece.h"
#include "data/reference/ListesChoix.h"
#include "ui/editor/CourrielPieces.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/editor/Editeur.h"
#include "ui/forms/Choix.h"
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
#include <QLocale>
#include <QMap>
#include <QSet>
#include <QVBoxLayout>

namespace zov {

namespace {

constexpr double Epsilon = 0.00005;
const QString Crlf = QStringLiteral("\r\n");

// Column positions of the document table, in the order in which Construire defines its columns.
// The table hands back a bare position, so a column added or moved there must be added or moved
// here too, or cells show another field.
enum { cpPris, cpPiece, cpDate, cpClient, cpNom, cpTtc, cpReste, cpOrigine, cpPer, cpEtat, cpRes };
// The same for the line table, whose columns come from DefinirColonnesLignes.
enum { tlPiece, tlRef, tlLib, tlQte, tlDeja, tlReste, tlPrise, tlSolder };

// Reads a tick cell: empty text and "0" mean unticked, anything else ticked. The cell readers
// answer "1" or an empty string, so both directions agree.
bool Coche(const QString& v) { return !v.isEmpty() && v != QLatin1String("0"); }

// Trims and uppercases by the user's locale. Filtrer uppercases the document fields by the same
// locale, so accented letters compare alike on both sides.
QString Majuscules(const QString& t) { return QLocale().toUpper(Rogner(t)); }

QString Montant(Monnaie m) { return FormaterDecimales(m, 2); }

TxColonneTableau Colonne(const char* cle, const QString& titre, int largeur, TxTypeCellule type, bool droite,
                         int decimales)
{
    TxColonneTableau c = ColonneTableau(QLatin1String(cle), titre, largeur, type);
    c.Droite = droite;
    c.Decimales = decimales;
    return c;
}

// Places a tick box at a fixed height of 24; only its position and width vary.
TZov_Case* Case(QWidget* parent, const QString& libelle, int x, int y, int l)
{
    auto* c = xPlacer(new TZov_Case, parent, x, y, l, 24);
    c->SetLibelle(libelle);
    return c;
}

// The buttons made here share one row of the criteria panel, top 194 and height 34, so a caller
// gives only the horizontal place. A glyph of 0 leaves the button without an icon.
TZov_Bouton* Bouton(QWidget* parent, const QString& libelle, int x, int l, TxGenreBouton genre, int glyphe = 0)
{
    auto* b = xPlacer(new TZov_Bouton, parent, x, 194, l, 34);
    b->SetLibelle(libelle);
    b->SetGenre(genre);
    if (glyphe)
        b->SetGlyphe(glyphe);
    return b;
}

// Gives the document table and the line table the same settings, so that both react alike to the
// keyboard; only the text shown when empty differs.
TZov_Tableau* TableauTransfert(QWidget* parent, const QString& vide)
{
    auto* t = new TZov_Tableau(parent);
    t->SetLignesLibres(false);
    t->SetEntreeAvance(true);
    t->SetMessageVide(vide);
    return t;
}

} // namespace

// ----- Rules -------------------------------------------------------------------

bool EstCleAchatTransferts(const QString& cleEcran)
{
    // The dot belongs to the prefix: "achats.receptions" matches whatever its case, a bare
    // "ACHATS" does not. The answer picks the supplier or customer side of the whole screen.
    return cleEcran.startsWith(QLatin1String("ACHATS."), Qt::CaseInsensitive);
}

// An unknown key gets the general sales title, just as OriginesTransferts gives it the sales
// origins.
QString TitreTransferts(const QString& cleEcran)
{
    const QString c = cleEcran.toUpper();
    if (c == QLatin1String("VENTES.LIVRAISONS"))
        return Traduire("Livrer les commandes");
    if (c == QLatin1String("ACHATS.RECEPTIONS"))
        return Traduire("Réceptions");
    if (c == QLatin1String("ACHATS.TRANSFERTS"))
        return Traduire("Transférer des documents d'achat");
    return Traduire("Transférer des documents");
}

QVector<TxCodeLibelle> OriginesTransferts(const QString& cleEcran)
{
    const QString c = cleEcran.toUpper();
    // Tested before the purchase prefix, which this key also matches; the other way round, the
    // receptions screen would offer all four purchase origins instead of supplier orders alone.
    if (c == QLatin1String("ACHATS.RECEPTIONS"))
        return {{QStringLiteral("CDEFOU"), Traduire("Commandes fournisseurs")}};
    if (EstCleAchatTransferts(c))
        return {{QStringLiteral("DEMPRX"), Traduire("Demandes de prix")},
                {QStringLiteral("CDEFOU"), Traduire("Commandes fournisseurs")},
                {QStringLiteral("BRFOU"), Traduire("Bons de réception")},
                {QStringLiteral("RMFOU"), Traduire("Renvois de marchandises")}};
    return {{QStringLiteral("DEVCLI"), Traduire("Devis")},
            {QStringLiteral("ORCLI"), Traduire("Ordres de réparation")},
            {QStringLiteral("CDECLI"), Traduire("Commandes")},
            {QStringLiteral("BLCLI"), Traduire("Bons de livraison")},
            {QStringLiteral("BRCLI"), Traduire("Bons de retour")}};
}

// The code returned must be one that OriginesTransferts offers for the same key, since Construire
// selects it in that list. Without a case of its own a screen starts on its first origin: DEMPRX
// for ACHATS.TRANSFERTS, DEVCLI for an unknown key.
QString OrigineDeDepart(const QString& cleEcran)
{
    const QString c = cleEcran.toUpper();
    if (c == QLatin1String("VENTES.LIVRAISONS"))
        return QStringLiteral("CDECLI");
    if (c == QLatin1String("ACHATS.RECEPTIONS"))
        return QStringLiteral("CDEFOU");
    return OriginesTransferts(c).first().Code;
}

// Starts from the targets the document service allows for the origin and drops the four codes in
// acomptes, so these cannot be picked here. The order of the service is kept in the drop-down.
QVector<TxCodeLibelle> CiblesOffertes(const QString& origine)
{
    static const QStringList acomptes{QStringLiteral("ACOCLI"), QStringLiteral("AVACLI"), QStringLiteral("ACOFOU"),
                                      QStringLiteral("AVAFOU")};
    QVector<TxCodeLibelle> r;
    for (const QString& c : TxPiecesVente::CiblesTransfert(origine))
        if (!acomptes.contains(c))
            r.push_back({c, TxPiecesVente::LibelleType(c)});
    // Only these two origins can also be turned into supplier orders. The entry with the code
    // QChar(1) is a heading and not a target: ChangerOrigine draws it as a separator and TypeCible
    // reads it as no choice. CibleCommandeFournisseurs is handled by CommanderManquants and never
    // reaches Transferer.
    if (origine == QLatin1String("CDECLI") || origine == QLatin1String("ORCLI")) {
        r.push_back({QString(QChar(1)), Traduire("Achats")});
        r.push_back({CibleCommandeFournisseurs, Traduire("Commandes fournisseurs (ce qui manque, par fournisseur)")});
    }
    return r;
}

// The target preselected when the origin changes. An origin missing from the table falls back to
// AVOCLI; among the origins offered that is BRCLI, so a customer return starts on a credit note.
QString CibleParDefaut(const QString& origine)
{
    static const QHash<QString, QString> defauts{
        {QStringLiteral("DEVCLI"), QStringLiteral("ORCLI")}, {QStringLiteral("ORCLI"), QStringLiteral("FACCLI")},
        {QStringLiteral("CDECLI"), QStringLiteral("BLCLI")}, {QStringLiteral("BLCLI"), QStringLiteral("FACCLI")},
        {QStringLiteral("DEMPRX"), QStringLiteral("CDEFOU")}, {QStringLiteral("CDEFOU"), QStringLiteral("BRFOU")},
        {QStringLiteral("BRFOU"), QStringLiteral("FACFOU")}, {QStringLiteral("RMFOU"), QStringLiteral("AVOFOU")}};
    return defauts.value(origine, QStringLiteral("AVOCLI"));
}

QString TitreDeja(const QString& cible)
{
    // The table is built once but holds the untranslated French texts; Traduire runs at each call,
    // so the caption follows the language in force at that moment. The texts are UTF-8, hence the
    // explicit conversion.
    static const QHash<QString, const char*> titres{
        {QStringLiteral("BLCLI"), "Déjà livré"},     {QStringLiteral("BRFOU"), "Déjà reçu"},
        {QStringLiteral("FACCLI"), "Déjà facturé"},  {QStringLiteral("FACFOU"), "Déjà facturé"},
        {QStringLiteral("CDECLI"), "Déjà commandé"}, {QStringLiteral("CDEFOU"), "Déjà commandé"},
        {QStringLiteral("ORCLI"), "Déjà en O.R."},   {QStringLiteral("BRCLI"), "Déjà retourné"},
        {QStringLiteral("RMFOU"), "Déjà retourné"},  {QStringLiteral("AVOCLI"), "Déjà repris"},
        {QStringLiteral("AVOFOU"), "Déjà repris"}};
    const auto i = titres.constFind(cible);
    return Traduire(QString::fromUtf8(i == titres.cend() ? "Déjà pris" : *i));
}

// The supplier-order target is no document type of the service, so its rights key is given here.
// It is the key CommanderManquants demands, which keeps the button and the action in agreement.
QString CleDroitsCible(const QString& cible)
{
    return cible == CibleCommandeFournisseurs ? QStringLiteral("ACHATS.COMMANDES") : TxPiecesVente::CleDroits(cible);
}

// Tells which boxes make sense for a target. Supplier orders refuse grouping, line choice and
// drafts; ACOCLI and AVACLI refuse the first two but may stay drafts. An empty target leaves
// everything active, which does no harm because MajBoutons then keeps the transfer button off.
TxEtatCasesTransfert EtatCasesTransfert(const QString& cible)
{
    TxEtatCasesTransfert e;
    e.RegrouperActif = cible != CibleCommandeFournisseurs && cible != QLatin1String("ACOCLI")
        && cible != QLatin1String("AVACLI");
    e.LignesActif = e.RegrouperActif;
    e.BrouillonActif = cible != CibleCommandeFournisseurs;
    return e;
}

// Customer invoices alone start grouped. This is a starting value that ChangerCible applies when
// the target changes; the user may untick it.
bool RegrouperParDefaut(const QString& cible) { return cible == QLatin1String("FACCLI"); }

// On refusal the message is filled and the quantity left as it was; on success the message is
// untouched. An empty cell counts as 0, meaning nothing is taken from the line.
bool LireQuantiteTransfert(const QString& texte, double& quantite, QString& message)
{
    QString t = Rogner(texte);
    // Spaces go and the comma becomes a point, so "1 234,5" reads as 1234.5 in the C locale
    // whatever the user's own. "1.234,5" becomes "1.234.5" and is refused rather than guessed at.
    t.remove(u' ');
    t.replace(u',', u'.');
    if (t.isEmpty()) {
        quantite = 0;
        return true;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    // The finite test also refuses text that parses as a number without being a usable quantity,
    // such as "nan".
    if (!ok || !std::isfinite(v)) {
        message = Traduire("Une quantité, s'il vous plaît.");
        return false;
    }
    if (v < 0) {
        message = Traduire("Une quantité ne peut pas être négative.");
        return false;
    }
    quantite = v;
    return true;
}

// Keeps a message box at a readable height: up to eight lines pass unchanged, and ten become the
// first eight followed by "… et 2 autres.".
QStringList LignesListees(const QStringList& lignes)
{
    QStringList r = lignes.mid(0, 8);
    if (lignes.size() > 8)
        r << Format(TraduirePluriel("… et %d autre.", "… et %d autres.", int(lignes.size() - 8)), {int(lignes.size() - 8)});
    return r;
}

// Builds the question from the prepared results, before anything is written. The paragraphs on
// documents left alone, existing drafts and refusals appear only when they have something to tell.
QString TexteConfirmationTransfert(int nbDemandes, const QVector<TxResultatTransfert>& resultats, bool regrouper,
                                   bool remplacer, bool brouillon, const QString& libelleCible)
{
    int creations = 0, refus = 0;
    QSet<int> groupes;
    QStringList seules, brouillons;
    for (const TxResultatTransfert& r : resultats) {
        if (r.Prete && r.Erreur.isEmpty()) {
            // A negative group is a document of its own, while origins sharing a group number give
            // one document together. Ready results with groups -1, 3, 3 and 5 therefore announce
            // three creations for four origins.
            if (r.Groupe < 0)
                ++creations;
            else if (!groupes.contains(r.Groupe)) {
                groupes.insert(r.Groupe);
                ++creations;
            }
            if (!r.MotifSeule.isEmpty())
                seules << QStringLiteral("• ") + r.NumeroOrigine + QStringLiteral(" : ") + r.MotifSeule;
        }
        // Looked at outside the readiness test, so an origin that is refused still has its draft
        // listed; it then counts in the refusal paragraph as well.
        if (!r.Brouillons.isEmpty())
            brouillons << QStringLiteral("• ") + r.NumeroOrigine + QStringLiteral(" : ") + r.Brouillons;
        if (!r.Erreur.isEmpty())
            ++refus;
    }
    QString t = Format(TraduirePluriel("%d document coché.", "%d documents cochés.", nbDemandes), {nbDemandes});
    t += u' ';
    t += regrouper ? Format(TraduirePluriel("%d document sera créé, un par client aux mêmes conditions.",
                                            "%d documents seront créés, un par client aux mêmes conditions.", creations),
                            {creations})
                   : Format(TraduirePluriel("%d document sera créé.", "%d documents seront créés.", creations),
                            {creations});
    if (!seules.isEmpty()) {
        const int n = int(seules.size());
        t += Crlf + Crlf
            + Format(TraduirePluriel("%d document restera seul :", "%d documents resteront seuls :", n), {n});
        for (const QString& l : LignesListees(seules))
            t += Crlf + l;
    }
    if (!brouillons.isEmpty()) {
        // The same list of drafts carries opposite news depending on the box: with replacement
        // they are deleted, without it their origins are refused. The sentence has to follow the
        // value that will be passed to Transferer.
        const int n = int(brouillons.size());
        t += Crlf + Crlf
            + Format(remplacer ? TraduirePluriel("%d origine a déjà un brouillon, qui sera supprimé et remplacé :",
                                                 "%d origines ont déjà un brouillon, qui sera supprimé et remplacé :", n)
                               : TraduirePluriel("%d origine a déjà un brouillon et sera refusée (cochez « Remplacer les "
                                                 "brouillons existants ») :",
                                                 "%d origines ont déjà un brouillon et seront refusées (cochez « Remplacer "
                                                 "les brouillons existants ») :",
                                                 n),
                     {n});
        for (const QString& l : LignesListees(brouillons))
            t += Crlf + l;
    }
    if (refus > 0)
        t += Crlf + Crlf
            + Format(TraduirePluriel("%d origine sera refusée ; son motif viendra dans la colonne Résultat.",
                                     "%d origines seront refusées ; leur motif viendra dans la colonne Résultat.", refus),
                     {refus});
    // The label is lowercased because it lands in the middle of the sentence. The draft wording
    // follows the box as ticked; the question about the numbering year comes later and may still
    // turn the run into drafts.
    t += Crlf + Crlf
        + Format(brouillon ? Traduire("Chaque %s sera gardée en brouillon. Continuer ?")
                           : Traduire("Chaque %s sera numérotée, provisoire tant qu'elle n'est pas validée. Continuer ?"),
                 {QLocale().toLower(libelleCible)});
    return t;
}

// The text of the result column. An error hides everything else. Otherwise the number comes first,
// then how it was grouped, then the notice: number "12", grouped, with the notice "x" gives "12
// (regroupée) : x". The text is never empty, which Recompter relies on to recognise a row already
// served.
QString ResultatDeTransfert(const TxResultatTransfert& r, bool regrouper)
{
    if (!r.Erreur.isEmpty())
        return r.Erreur;
    // Success without a document: the lines were closed and there was nothing to take over. Such
    // an origin counts as served but not as a document created.
    if (r.IdPiece == 0)
        return Traduire("Lignes soldées, rien transféré");
    QString t = r.NumeroPiece.isEmpty() ? Traduire("(brouillon)") : r.NumeroPiece;
    if (r.Regroupee)
        t += u' ' + Traduire("(regroupée)");
    else if (regrouper && !r.MotifSeule.isEmpty())
        t += u' ' + Format(Traduire("(seule : %s)"), {r.MotifSeule});
    if (!r.Avis.isEmpty())
        t += QStringLiteral(" : ") + r.Avis;
    return t;
}

// Sets alerte as soon as one origin was refused, and the caller picks a warning or an information
// box by it. Documents created in the same run are still counted, since a refusal does not undo
// the others.
QString TexteFinTransfert(int crees, const QStringList& refus, bool& alerte)
{
    alerte = !refus.isEmpty();
    if (!alerte)
        return Format(TraduirePluriel("%d document créé.", "%d documents créés.", crees), {crees});
    const int n = int(refus.size());
    // Each half takes its plural from its own number, then one Format call fills both, so the
    // arguments must stay in the order created, refused.
    QString t = Format(TraduirePluriel("%d document créé, ", "%d documents créés, ", crees)
                           + TraduirePluriel("%d origine refusée :", "%d origines refusées :", n),
                       {crees, n});
    for (const QString& l : LignesListees(refus))
        t += Crlf + l;
    return t + Crlf + Crlf
        + Traduire("Une origine refusée n'a pas bougé. Corrigez la cause, recochez-la et Transférez à nouveau.");
}

// ----- The screen -------------------------------------------------------------

TxVueTransferts::TxVueTransferts(QWidget* parent)
    : TxVue(parent)
{
    // Stands until Construire sets the title that belongs to the screen's key.
    SetTitre(Traduire("Transférer des documents"));
    setAutoFillBackground(false);
}

// Runs at each activation, but Construire works only the first time, so coming back to the screen
// finds the rows, ticks and typed quantities as they were left.
void TxVueTransferts::Activer()
{
    TxVue::Activer();
    Construire();
}

void TxVueTransferts::Construire()
{
    if (FConstruit)
        return;
    FConstruit = true;
    // Must be known before the widgets are made: captions, hints, box widths and column titles
    // below depend on it.
    FAchat = EstCleAchatTransferts(Cle());
    SetTitre(TitreTransferts(Cle()));

    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(0);
    auto* criteres = new QWidget(this);
    criteres->setFixedHeight(Echelle(244));
    disposition->addWidget(criteres);
    FPanneauFiltre = new QWidget(this);
    FPanneauFiltre->setFixedHeight(Echelle(76));
    disposition->addWidget(FPanneauFiltre);
    FChFiltre = xPlacer(new TZov_Champ, FPanneauFiltre, 20, 0, 420, 72);
    FChFiltre->Configurer(Traduire("Filtrer la liste"),
                          FAchat ? Traduire("Numéro, code ou nom du fournisseur, origine : au fil de la frappe")
                                 : Traduire("Numéro, code ou nom du client, origine : au fil de la frappe"),
                          0, false);
    FChFiltre->OnChange = [this](QObject*) { ChangerFiltre(); };
    FBandeau = new TZov_Etiquette(this);
    FBandeau->SetRole(TxRoleTexte::rtFaible);
    FBandeau->setFixedHeight(Echelle(28));
    FBandeau->setContentsMargins(Echelle(20), Echelle(4), Echelle(20), Echelle(4));
    auto* enveloppeBandeau = new QHBoxLayout;
    enveloppeBandeau->setContentsMargins(Echelle(20), 0, Echelle(20), 0);
    enveloppeBandeau->addWidget(FBandeau);
    disposition->addLayout(enveloppeBandeau);

    FTab = TableauTransfert(
        this, Traduire("Choisissez les documents et ce qu'on en fait, puis Chercher : ils s'affichent, cochés."));
    auto* enveloppeTab = new QHBoxLayout;
    enveloppeTab->setContentsMargins(Echelle(20), 0, Echelle(20), Echelle(8));
    enveloppeTab->addWidget(FTab);
    disposition->addLayout(enveloppeTab, 1);

    FPanneauLignes = new QWidget(this);
    FPanneauLignes->setFixedHeight(Echelle(260));
    auto* dispoLignes = new QVBoxLayout(FPanneauLignes);
    dispoLignes->setContentsMargins(Echelle(20), Echelle(2), Echelle(20), Echelle(8));
    FEtiLignes = new TZov_Etiquette(FPanneauLignes);
    FEtiLignes->SetRole(TxRoleTexte::rtFaible);
    FEtiLignes->SetTexte(Traduire("Les lignes des documents cochés : ce qu'on prend, et ce qu'on solde"));
    FEtiLignes->setFixedHeight(Echelle(24));
    dispoLignes->addWidget(FEtiLignes);
    FTabLignes = TableauTransfert(FPanneauLignes, Traduire("Cochez des documents : leurs lignes d'article viennent ici."));
    dispoLignes->addWidget(FTabLignes, 1);
    disposition->addWidget(FPanneauLignes);
    // Hidden until the line-by-line box is ticked, which leaves the height to the document table.
    FPanneauLignes->hide();

    // Criteria.
    FLsOrigine = xPlacer(new TZov_ListeDeroulante, criteres, 20, 12, 190, 72);
    FLsOrigine->SetTitre(Traduire("Documents à transférer"));
    FLsOrigine->SetAvecVide(false);
    FLsOrigine->SetAvecCode(false);
    FLsOrigine->Definir(OriginesTransferts(Cle()));
    FLsCible = xPlacer(new TZov_ListeDeroulante, criteres, 220, 12, 175, 72);
    FLsCible->SetTitre(Traduire("Transformer en"));
    FLsCible->SetAvecVide(false);
    FLsCible->SetAvecCode(false);
    FDtDu = xPlacer(new TZov_Date, criteres, 405, 12, 170, 72);
    FDtDu->SetTitre(Traduire("Datées du"));
    FDtDu->Edit()->setPlaceholderText(Traduire("Vide : depuis toujours"));
    FDtAu = xPlacer(new TZov_Date, criteres, 585, 12, 125, 72);
    FDtAu->SetDebut(FDtDu);
    FDtAu->SetTitre(Traduire("au"));
    FDtAu->SetValeur(DateHeure::Aujourdhui());
    FChClient = xPlacer(new TZov_Champ, criteres, 720, 12, 180, 72);
    FChClient->Configurer(FAchat ? Traduire("Fournisseur (code)") : Traduire("Client (code)"),
                          FAchat ? Traduire("Vide : tous les fournisseurs") : Traduire("Vide : tous les clients"), 0,
                          false);
    FChClient->SetMajuscules(true);
    FBtClient = xPlacer(new TZov_Bouton, criteres, 903, 33, 32, 32);
    FBtClient->SetGlyphe(GlypheLoupe);
    FBtClient->SetGenre(TxGenreBouton::gbSecondaire);
    FBtClient->setToolTip(FAchat ? Traduire("Choisir le fournisseur dans la liste") : Traduire("Choisir le client dans la liste"));
    FBtClient->OnClick = [this](QObject*) { ClicClient(); };
    // The first row holds within the view of a 1360-pixel window.
    FDtDate = xPlacer(new TZov_Date, criteres, 945, 12, 160, 72);
    FDtDate->SetTitre(Traduire("Date des documents créés"));
    FDtDate->SetValeur(DateHeure::Aujourdhui());
    FCbBrouillon = Case(criteres, Traduire("Garder les documents en brouillon"), 20, 96, 300);
    FCbRegrouper = Case(criteres,
                        FAchat ? Traduire("Un seul document par fournisseur (ses documents aux mêmes conditions)")
                               : Traduire("Un seul document par client (ses documents aux mêmes conditions)"),
                        // The quotes' periodicity, beside it, never shows on the purchase side.
                        330, 96, FAchat ? 500 : 420);
    FLsPeriodicite = xPlacer(new TZov_ListeDeroulante, criteres, 765, 84, 280, 72);
    FLsPeriodicite->SetTitre(Traduire("Périodicité des devis"));
    FLsPeriodicite->SetIndication(Traduire("Vide : tous les devis, périodiques ou non"));
    FLsPeriodicite->SetAvecVide(true);
    FLsPeriodicite->SetAvecCode(false);
    // A failed reading is reported and the building goes on, so the rest of the screen stays
    // usable with an empty periodicity list.
    try {
        FLsPeriodicite->Definir(TxReferences::Periodicites());
        FLsPeriodicite->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("periodicites")));
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("périodicités"))));
    }
    FCbLignes = Case(criteres, Traduire("Ligne à ligne : choisir les quantités, solder"), 20, 126, 300);
    FCbSansTransferes = Case(criteres, Traduire("Sans les devis déjà transférés"), 330, 126, 420);
    FCbSansTransferes->SetCoche(true);
    // Sits at the same place as the box for quotes already transferred. They never show together:
    // that one needs the origin DEVCLI, this one needs BRFOU on the purchase side.
    FCbRenvois = Case(criteres, Traduire("Intégrer les renvois de marchandises (la facture les déduit)"), 330, 126, 420);
    FCbRenvois->SetCoche(true);
    FCbRenvois->hide();
    FCbRemplacer = Case(criteres,
                        Traduire("Remplacer les brouillons existants (sinon, une origine qui a déjà un brouillon est "
                                 "refusée)"),
                        20, 156, 620);
    FBtChercher = Bouton(criteres, Traduire("Chercher"), 20, 150, TxGenreBouton::gbSecondaire, GlypheLoupe);
    FBtTout = Bouton(criteres, Traduire("Tout cocher"), 180, 130, TxGenreBouton::gbSecondaire);
    FBtRien = Bouton(criteres, Traduire("Rien"), 320, 100, TxGenreBouton::gbSecondaire);
    FBtTransferer = Bouton(criteres, Traduire("Transférer"), 440, 240, TxGenreBouton::gbPrimaire, GlypheFlecheDroite);
    FBtTransferer->setEnabled(false);
    FBtOuvrir = Bouton(criteres, Traduire("Ouvrir le document"), 690, 170, TxGenreBouton::gbSecondaire);
    FBtOuvrir->setEnabled(false);
    FBtCourriel = Bouton(criteres, Traduire("Envoyer par e-mail…"), 875, 200, TxGenreBouton::gbSecondaire, GlypheCourriel);
    FBtCourriel->setToolTip(Traduire("Les documents numérotés de ce transfert, un message par client"));
    FBtCourriel->setEnabled(false);
    FJauge = xPlacer(new TZov_Jauge, criteres, 875, 199, 170, 24);
    FJauge->hide();

    // Connected once all the controls exist, because ChangerOrigine alone reaches the target list,
    // the boxes, both tables and the buttons.
    FLsOrigine->OnSelection = [this](QObject*) { ChangerOrigine(); };
    FLsCible->OnSelection = [this](QObject*) { ChangerCible(); };
    FCbLignes->OnChange = [this](QObject*) { ChangerLignes(); };
    FBtChercher->OnClick = [this](QObject*) { ClicChercher(); };
    FBtTout->OnClick = [this](QObject*) { ClicToutCocher(); };
    FBtRien->OnClick = [this](QObject*) { ClicRien(); };
    FBtTransferer->OnClick = [this](QObject*) { ClicTransferer(); };
    FBtOuvrir->OnClick = [this](QObject*) { ClicOuvrir(); };
    FBtCourriel->OnClick = [this](QObject*) { ClicCourriel(); };

    // Only the tick column accepts input; the others are fixed text produced by LireCellulePieces.
    // The result column is the widest because it receives whole error messages.
    const auto colonnes = QVector<TxColonneTableau>{
        Colonne("PRIS", QString(), 36, ceCase, false, 2),
        Colonne("PIECE", Traduire("Document"), 110, ceFige, false, 2),
        Colonne("DATE", Traduire("Date"), 84, ceFige, false, 2),
        Colonne("CLIENT", FAchat ? Traduire("Fournisseur") : Traduire("Client"), 90, ceFige, false, 2),
        Colonne("NOM", Traduire("Nom"), 200, ceFige, false, 2),
        Colonne("TTC", Traduire("TTC"), 100, ceFige, true, 2),
        Colonne("RESTE", Traduire("Quantités à prendre"), 120, ceFige, true, 2),
        Colonne("ORIGINE", Traduire("Issue de"), 110, ceFige, false, 2),
        Colonne("PER", Traduire("Périodicité"), 120, ceFige, false, 2),
        Colonne("ETAT", Traduire("État"), 110, ceFige, false, 2),
        Colonne("RES", Traduire("Résultat"), 420, ceFige, false, 2)};
    FTab->DefinirColonnes(colonnes);
    FTab->OnLireCellule = [this](QObject*, int l, int c) { return LireCellulePieces(l, c); };
    FTab->OnEcrireCellule = [this](QObject*, int l, int c, const QString& v, QString& m) {
        return EcrireCellulePieces(l, c, v, m);
    };
    FTab->OnCouleurLigne = [this](QObject*, int l, TColor& texte) { CouleurLignePiece(l, texte); };
    FTab->OnDoubleClic = [this](QObject*) { ClicOuvrir(); };
    FTabLignes->OnLireCellule = [this](QObject*, int l, int c) { return LireCelluleLignes(l, c); };
    FTabLignes->OnEcrireCellule = [this](QObject*, int l, int c, const QString& v, QString& m) {
        return EcrireCelluleLignes(l, c, v, m);
    };

    // Selects the starting origin, then calls the handler directly so that the targets, the boxes
    // and the line columns are filled before the user touches anything.
    FLsOrigine->ChoisirCode(OrigineDeDepart(Cle()));
    ChangerOrigine();
    MajBandeau();
}

// Falls back to DEVCLI while the list does not exist yet or has no selection, so callers always
// get a usable code.
QString TxVueTransferts::TypeOrigine() const
{
    const QString c = FLsOrigine ? FLsOrigine->Valeur() : QString();
    return c.isEmpty() ? QStringLiteral("DEVCLI") : c;
}

// Empty means that no target is chosen, including when the separator is the current entry.
// ClicTransferer and MajBoutons both take an empty target as a stop.
QString TxVueTransferts::TypeCible() const
{
    const QString c = FLsCible ? FLsCible->Valeur() : QString();
    return c == QString(QChar(1)) ? QString() : c;
}

// Rebuilds the targets first and selects the default one, because ChangerCible at the end reads
// the selection to set the boxes.
void TxVueTransferts::ChangerOrigine()
{
    const QString origine = TypeOrigine();
    FLsCible->Vider();
    for (const TxCodeLibelle& c : CiblesOffertes(origine)) {
        if (c.Code == QString(QChar(1)))
            FLsCible->AjouterSeparateur(c.Libelle);
        else
            FLsCible->Ajouter(c.Code, c.Libelle);
    }
    FLsCible->ChoisirCode(CibleParDefaut(origine));
    const bool devis = origine == QLatin1String("DEVCLI");
    FCbSansTransferes->setVisible(devis);
    FLsPeriodicite->setVisible(devis);
    // Rows found for another origin mean nothing here, so documents, lines and typed quantities
    // all go and a new search is needed. FAEnvoyer is left alone: the documents made by the last
    // run can still be mailed.
    FLignes.clear();
    FDetails.clear();
    FSaisies.clear();
    FFait = FEnErreur = 0;
    FVisibles.clear();
    FTab->SetNbLignes(0);
    FTabLignes->SetNbLignes(0);
    FTab->Rafraichir();
    FTabLignes->Rafraichir();
    ChangerCible();
    MajBandeau();
    MajBoutons();
}

// Brings the boxes, the line columns and the buttons in line with the target. It also runs after
// each transfer to restore what Verrouiller enabled wholesale, so it must be harmless when the
// target has not changed.
void TxVueTransferts::ChangerCible()
{
    const QString cible = TypeCible();
    const TxEtatCasesTransfert e = EtatCasesTransfert(cible);
    FCbRegrouper->setEnabled(e.RegrouperActif);
    if (!e.RegrouperActif)
        FCbRegrouper->SetCoche(false);
    // The default for grouping applies only when the target really changes. With FACCLI the box
    // starts ticked; if the user unticks it and runs a transfer, the call made on unlocking finds
    // the same target and leaves the choice alone.
    if (cible != FCibleDuReglage) {
        FCibleDuReglage = cible;
        if (e.RegrouperActif)
            FCbRegrouper->SetCoche(RegrouperParDefaut(cible));
    }
    FCbLignes->setEnabled(e.LignesActif);
    if (!e.LignesActif)
        FCbLignes->SetCoche(false);
    FCbBrouillon->setEnabled(e.BrouillonActif);
    FCbRemplacer->setEnabled(e.BrouillonActif);
    // Offered solely for receipts turned into supplier invoices. Its tick survives while it is
    // hidden, which is why ClicTransferer tests its visibility as well.
    FCbRenvois->setVisible(FAchat && TypeOrigine() == QLatin1String("BRFOU") && cible == QLatin1String("FACFOU"));
    // Defined again because the title of the "already taken" column depends on the target: "Déjà
    // livré" for BLCLI, "Déjà facturé" for FACCLI.
    DefinirColonnesLignes();
    FTabLignes->Rafraichir();
    MajBoutons();
}

void TxVueTransferts::DefinirColonnesLignes()
{
    FTabLignes->DefinirColonnes({Colonne("PIECE", Traduire("Document"), 110, ceFige, false, 4),
                                 Colonne("REF", Traduire("Référence"), 95, ceFige, false, 4),
                                 Colonne("LIB", Traduire("Désignation"), 280, ceFige, false, 4),
                                 Colonne("QTE", Traduire("Quantité"), 90, ceFige, true, 4),
                                 Colonne("DEJA", TitreDeja(TypeCible()), 100, ceFige, true, 4),
                                 Colonne("RESTE", Traduire("Reste"), 90, ceFige, true, 4),
                                 Colonne("PRISE", Traduire("À prendre"), 100, ceNombre, true, 4),
                                 Colonne("SOLDER", Traduire("Solder"), 60, ceCase, false, 4)});
}

// The lines are not kept up to date while the panel is hidden, so showing it rebuilds them from
// the documents ticked at that moment.
void TxVueTransferts::ChangerLignes()
{
    FPanneauLignes->setVisible(FCbLignes->Coche());
    if (FCbLignes->Coche())
        ConstruireDetails();
}

void TxVueTransferts::ChangerFiltre()
{
    Filtrer();
    MajBandeau();
}

void TxVueTransferts::ClicChercher()
{
    // The dates as typed: one that does not read is refused under its
    // field, the keyboard on it, and nothing is looked for on the one before.
    if (!xDatesLisibles(this))
        return;
    // The old rows and their results go before the reading, so after a failed search the table is
    // empty rather than showing documents of other criteria. FSaisies stays: quantities typed
    // before the search return with their lines.
    FLignes.clear();
    FFait = FEnErreur = 0;
    try {
        const QString origine = TypeOrigine();
        // The periodicity goes along for quotes only; the list is hidden for other origins but may
        // still hold a value chosen earlier.
        const auto pieces = TxPiecesVente::PiecesATransferer(
            origine, FDtDu->Valeur(), FDtAu->Valeur(), FChClient->Texte(), FCbSansTransferes->Coche(),
            origine == QLatin1String("DEVCLI") ? FLsPeriodicite->Valeur() : QString());
        for (const TxPieceATransferer& p : pieces) {
            TxLigneTransfert l;
            l.Piece = p;
            FLignes.push_back(l);
        }
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La recherche"), TxObjet::Les(Traduire("documents à transférer"))));
    }
    Filtrer();
    if (FCbLignes->Coche())
        ConstruireDetails();
    MajBandeau();
    MajBoutons();
}

void TxVueTransferts::ClicClient()
{
    const QString vue = FAchat ? QStringLiteral("V_FOURNISSEURS") : QStringLiteral("V_CLIENTS");
    // The view name is one of the two constants above, and the typed text travels only as the
    // parameter :F. The left join keeps parties whose country has no row in PAYS and shows the
    // country code in place of the name. At most 200 rows come back, in code order.
    const QString sql =
        QStringLiteral(
            "SELECT V.ID_TIERS, V.CODE, V.NOM, V.VILLE, COALESCE(P.NOM, V.PAYS), V.TELEPHONE, V.PORTABLE"
            "  FROM %1 V LEFT JOIN PAYS P ON P.CODE = V.PAYS"
            " WHERE V.ACTIF"
            "   AND (UPPER(V.CODE) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.NOM) LIKE CAST(:F AS VARCHAR(250))"
            "     OR UPPER(V.VILLE) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.CODE_POSTAL) LIKE CAST(:F AS VARCHAR(250))"
            "     OR UPPER(V.TELEPHONE) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.PORTABLE) LIKE CAST(:F AS VARCHAR(250)))"
            " ORDER BY V.CODE FETCH FIRST 200 ROWS ONLY")
            .arg(vue);
    TxLigneChoix ligne;
    // The text already typed in the field starts the search. The field changes only when a party
    // with a positive id was chosen; giving up leaves it as it was.
    if (xChoisirParmiTiersColonnes(FAchat ? Traduire("Fournisseur") : Traduire("Client"), sql,
                                   {Traduire("Code"), Traduire("Nom"), Traduire("Ville"), Traduire("Pays"),
                                    Traduire("Téléphone"), Traduire("Portable")},
                                   {110, 230, 150, 120, 120, 120}, ligne, FChClient->Texte(), QStringLiteral("V"),
                                   TxReferences::TexteListeVide(FAchat ? QStringLiteral("fournisseurs") : QStringLiteral("clients")))
        && ligne.Id > 0)
        FChClient->SetTexte(ligne.Code);
}

// Matches the text anywhere in the number, the party's code or name, or the number of the source
// document. Only the display narrows: ticks stay on hidden rows, and both the totals and Demandes
// go through FLignes, so a ticked document outside the filter is still transferred.
void TxVueTransferts::Filtrer()
{
    const QString f = Majuscules(FChFiltre->Texte());
    FVisibles.clear();
    for (int i = 0; i < FLignes.size(); ++i) {
        const TxPieceATransferer& p = FLignes[i].Piece;
        if (f.isEmpty() || QLocale().toUpper(p.Numero).contains(f) || QLocale().toUpper(p.CodeClient).contains(f)
            || QLocale().toUpper(p.NomClient).contains(f) || QLocale().toUpper(p.NumeroOrigine).contains(f))
            FVisibles << i;
    }
    FTab->SetNbLignes(int(FVisibles.size()));
    FTab->Rafraichir();
}

// Converts a table row into an index of FLignes. With FVisibles holding 2 and 5, row 1 gives 5 and
// row 2 gives -1. Callers must test for -1 before reading FLignes.
int TxVueTransferts::IndexLigne(int visible) const
{
    return visible >= 0 && visible < FVisibles.size() ? FVisibles[visible] : -1;
}

// Acts on the rows shown, so a filter followed by this button ticks a chosen subset. Rows already
// transferred are left out.
void TxVueTransferts::ClicToutCocher()
{
    for (int i : std::as_const(FVisibles))
        if (!FLignes[i].Transferee())
            FLignes[i].Coche = true;
    FTab->Rafraichir();
    if (FCbLignes->Coche())
        ConstruireDetails();
    MajBandeau();
    MajBoutons();
}

// Also limited to the rows shown; ticks on rows hidden by the filter remain.
void TxVueTransferts::ClicRien()
{
    for (int i : std::as_const(FVisibles))
        FLignes[i].Coche = false;
    FTab->Rafraichir();
    if (FCbLignes->Coche())
        ConstruireDetails();
    MajBandeau();
    MajBoutons();
}

void TxVueTransferts::ClicOuvrir()
{
    const int i = IndexLigne(FTab->LigneCourante());
    if (i < 0 || !SurOuvrirFiche)
        return;
    const TxLigneTransfert& l = FLignes[i];
    // After a transfer the row opens the document that came out of it; before that, or when the
    // run produced none, it opens the origin. The rights key and the form key both follow from
    // that choice.
    const bool issue = l.IdIssue >= 1;
    const QString cle = TxPiecesVente::CleDroits(issue ? TypeCible() : l.Piece.TypePiece);
    SurOuvrirFiche(cle + QStringLiteral(".FICHE"), QString::number(issue ? l.IdIssue : l.Piece.IdPiece), cle);
}

QString TxVueTransferts::LireCellulePieces(int ligne, int colonne) const
{
    const int i = IndexLigne(ligne);
    if (i < 0)
        return {};
    const TxLigneTransfert& l = FLignes[i];
    const TxPieceATransferer& p = l.Piece;
    switch (colonne) {
    case cpPris:
        return l.Coche ? QStringLiteral("1") : QString();
    case cpPiece:
        return p.Numero;
    case cpDate:
        return p.DatePiece.EstVide() ? QString() : p.DatePiece.VersDate().toString(QStringLiteral("dd/MM/yyyy"));
    case cpClient:
        return p.CodeClient;
    case cpNom:
        return p.NomClient;
    case cpTtc:
        return Montant(p.TotalTtc);
    case cpReste:
        return FormaterQuantite(p.Reste, -1);
    case cpOrigine:
        return p.NumeroOrigine;
    case cpPer:
        // Shows the bare code when the periodicity has no label.
        return p.LibellePeriodicite.isEmpty() ? p.Periodicite : p.LibellePeriodicite;
    case cpEtat:
        // A quote can be taken again after a transfer, so its state is worded as a past event
        // instead of the service's usual label.
        return p.TypePiece == QLatin1String("DEVCLI") && p.Etat == QLatin1String("TRANSFORME")
            ? Traduire("Déjà transféré")
            : TxPiecesVente::LibelleEtat(p.Etat);
    case cpRes:
        return l.Resultat;
    default:
        return {};
    }
}

// Accepts the tick column alone, and nothing during a run. A false without a message is a silent
// refusal; the transferred row explains itself because the user can undo it by searching again.
bool TxVueTransferts::EcrireCellulePieces(int ligne, int colonne, const QString& valeur, QString& message)
{
    const int i = IndexLigne(ligne);
    if (i < 0 || colonne != cpPris || FEnCours)
        return false;
    TxLigneTransfert& l = FLignes[i];
    if (l.Transferee()) {
        message = Traduire("Ce document est transféré : Chercher à nouveau pour le revoir.");
        return false;
    }
    l.Coche = Coche(valeur);
    if (FCbLignes->Coche())
        ConstruireDetails();
    MajBandeau();
    MajBoutons();
    return true;
}

void TxVueTransferts::CouleurLignePiece(int ligne, TColor& texte) const
{
    const int i = IndexLigne(ligne);
    if (i < 0)
        return;
    // The error is tested first, so a refused row keeps the alert colour whatever else it holds.
    if (FLignes[i].Erreur)
        texte = Couleurs().Alerte;
    else if (FLignes[i].Transferee())
        texte = Couleurs().TexteFaible;
}

// Reads each unit once and remembers the answer, including the -1 of a unit that is not found, so
// a long list of lines does not query the table again for it. An empty unit gives -1 without a
// query.
int TxVueTransferts::DecimalesUnite(const QString& unite)
{
    const QString u = Majuscules(unite);
    if (u.isEmpty())
        return -1;
    const auto i = FDecimales.constFind(u);
    if (i != FDecimales.cend())
        return *i;
    const int d = Connexion().ScalaireEntier(QStringLiteral("SELECT DECIMALES FROM UNITES_MESURE WHERE CODE = ?"), {u}, -1);
    FDecimales.insert(u, d);
    return d;
}

// Rebuilds the line table from the documents ticked, reloading each of them. It runs after every
// tick change while the panel is open, so whatever the user typed has to be carried over from one
// build to the next.
void TxVueTransferts::ConstruireDetails()
{
    // Saves the lines shown before dropping them. Unticking a document and ticking it again thus
    // brings back its quantities and its closing ticks.
    for (const TxLigneDetail& d : std::as_const(FDetails))
        FSaisies.insert(d.IdLigne, d);
    FDetails.clear();
    try {
        for (const TxLigneTransfert& l : std::as_const(FLignes)) {
            if (!l.ATransferer())
                continue;
            const TxPieceVente piece = TxPiecesVente::Charger(l.Piece.IdPiece);
            for (const TxLigneVente& lv : piece.Lignes) {
                // Only filled article lines of the top level can be chosen; lines under a parent
                // and those marked NonCompris are passed over.
                if (!lv.EstArticle() || lv.OrdreParent > 0 || lv.EstVide() || lv.NonCompris)
                    continue;
                TxLigneDetail d;
                d.IdPiece = piece.Id;
                d.NumeroPiece = piece.NumeroAffiche();
                d.IdLigne = lv.Id;
                d.Reference = lv.Reference;
                d.Libelle = lv.Libelle;
                d.Quantite = lv.Quantite;
                d.Transformee = lv.QuantiteTransformee;
                // A quote is taken whole each time: with 10 quoted and 4 already transformed it
                // still proposes 10. Other documents propose what Reste gives.
                d.Reste = piece.EstDevis() ? lv.Quantite : lv.Reste();
                d.Prise = d.Reste;
                d.Decimales = DecimalesUnite(lv.Unite);
                // What was typed or saved earlier wins over the proposal just computed; the
                // remainder shown beside it is the fresh one.
                const auto s = FSaisies.constFind(d.IdLigne);
                if (s != FSaisies.cend()) {
                    d.Prise = s->Prise;
                    d.Solder = s->Solder;
                }
                FDetails.push_back(d);
            }
        }
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("lignes des documents"))));
    }
    // Also reached after a failed reading, so the table then shows the lines loaded before the
    // failure.
    FTabLignes->SetNbLignes(int(FDetails.size()));
    FTabLignes->Rafraichir();
}

QString TxVueTransferts::LireCelluleLignes(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FDetails.size())
        return {};
    const TxLigneDetail& d = FDetails[ligne];
    switch (colonne) {
    case tlPiece:
        return d.NumeroPiece;
    case tlRef:
        return d.Reference;
    case tlLib:
        return d.Libelle;
    case tlQte:
        return FormaterQuantite(d.Quantite, d.Decimales);
    case tlDeja:
        // A line of which nothing was taken yet shows an empty cell instead of a zero, so started
        // lines stand out.
        return d.Transformee == 0 ? QString() : FormaterQuantite(d.Transformee, d.Decimales);
    case tlReste:
        return FormaterQuantite(d.Reste, d.Decimales);
    case tlPrise:
        return FormaterQuantite(d.Prise, d.Decimales);
    case tlSolder:
        return d.Solder ? QStringLiteral("1") : QString();
    default:
        return {};
    }
}

// Accepts the quantity and the closing tick, and nothing during a run. Other columns are refused
// without a message.
bool TxVueTransferts::EcrireCelluleLignes(int ligne, int colonne, const QString& valeur, QString& message)
{
    if (ligne < 0 || ligne >= FDetails.size() || FEnCours)
        return false;
    TxLigneDetail& d = FDetails[ligne];
    if (colonne == tlPrise) {
        double v = 0;
        if (!LireQuantiteTransfert(valeur, v, message))
            return false;
        d.Prise = v;
    } else if (colonne == tlSolder) {
        if (TypeOrigine() == QLatin1String("DEVCLI")) {
            message = Traduire("Un devis ne se solde pas : il se reprend autant de fois qu'on veut.");
            return false;
        }
        d.Solder = Coche(valeur);
    } else
        return false;
    // Stored at once under the line's id, so the entry outlives the next rebuild of FDetails.
    FSaisies.insert(d.IdLigne, d);
    return true;
}

void TxVueTransferts::MajBandeau()
{
    if (!FBandeau)
        return;
    // Without rows, before a search or after one that found nothing, the line explains the rule of
    // the chosen origin instead of showing zeros.
    if (FLignes.isEmpty()) {
        FBandeau->SetTexte(TypeOrigine() == QLatin1String("DEVCLI")
                               ? Traduire("Un devis se reprend en entier, autant de fois qu'on veut, périodique ou non ; "
                                          "ses échéances restent l'affaire de l'écran Factures périodiques.")
                               : Traduire("Un document vient ici tant qu'il lui reste des quantités à transformer."));
        return;
    }
    Monnaie total, totalCoches;
    int coches = 0;
    for (const TxLigneTransfert& l : std::as_const(FLignes)) {
        total += l.Piece.TotalTtc;
        if (l.Coche) {
            ++coches;
            totalCoches += l.Piece.TotalTtc;
        }
    }
    // Before any run the line gives all documents and the ticked ones with their totals; once a
    // row has been served or refused it gives the outcome and what is still ticked. Each part is
    // formatted apart because its plural depends on its own number.
    if (FFait + FEnErreur <= 0)
        FBandeau->SetTexte(Format(TraduirePluriel(QStringLiteral("%d document, %s TTC ; "), QStringLiteral("%d documents, %s TTC ; "),
                                                  int(FLignes.size())),
                                  {int(FLignes.size()), Montant(total)})
                           + Format(TraduirePluriel(QStringLiteral("%d coché, %s TTC."), QStringLiteral("%d cochés, %s TTC."), coches),
                                    {coches, Montant(totalCoches)}));
    else
        FBandeau->SetTexte(Format(TraduirePluriel(QStringLiteral("%d origine transférée ; %d en erreur ; "),
                                                  QStringLiteral("%d origines transférées ; %d en erreur ; "), FFait),
                                  {FFait, FEnErreur})
                           + Format(TraduirePluriel(QStringLiteral("%d encore cochée, %s TTC."), QStringLiteral("%d encore cochées, %s TTC."),
                                                    coches),
                                    {coches, Montant(totalCoches)}));
}

// The one place where the state of these three buttons is decided, so any change to the ticks, the
// target, the results or FEnCours must be followed by a call.
void TxVueTransferts::MajBoutons()
{
    if (!FBtTransferer)
        return;
    const bool aTransferer =
        std::any_of(FLignes.cbegin(), FLignes.cend(), [](const TxLigneTransfert& l) { return l.ATransferer(); });
    const QString cible = TypeCible();
    // Needs a row to transfer, a real target and the right to create it, outside a run. The
    // actions check the right again themselves, since this only greys the button.
    FBtTransferer->setEnabled(!FEnCours && aTransferer && !cible.isEmpty() && Autorise(CleDroitsCible(cible), dCreer));
    FBtOuvrir->setEnabled(!FLignes.isEmpty());
    FBtCourriel->setEnabled(!FEnCours && !FAEnvoyer.isEmpty());
}

void TxVueTransferts::ClicCourriel()
{
    if (!FEnCours)
        xEnvoyerPiecesParCourriel(FAEnvoyer, this);
}

// One request per document to transfer, in the order of FLignes. Without the line-by-line box
// Choix stays empty and FDetails, which may be out of date, is not read.
QVector<TxDemandeTransfert> TxVueTransferts::Demandes() const
{
    QVector<TxDemandeTransfert> r;
    for (const TxLigneTransfert& l : FLignes) {
        if (!l.ATransferer())
            continue;
        TxDemandeTransfert d;
        d.IdOrigine = l.Piece.IdPiece;
        if (FCbLignes->Coche())
            for (const TxLigneDetail& x : FDetails)
                if (x.IdPiece == d.IdOrigine)
                    d.Choix.push_back({x.IdLigne, x.Prise, x.Solder, false});
        r.push_back(d);
    }
    return r;
}

// Counts from the rows instead of adding up runs, so a retry moves a document from one count to
// the other: 3 served and 1 refused become 4 and 0 once the refused one passes.
void TxVueTransferts::Recompter()
{
    FFait = FEnErreur = 0;
    for (const TxLigneTransfert& l : std::as_const(FLignes)) {
        if (l.Erreur)
            ++FEnErreur;
        else if (!l.Resultat.isEmpty())
            ++FFait;
    }
}

// Every call with true must be matched by one with false, on failure too. FEnCours is set first
// because MajBoutons at the end reads it.
void TxVueTransferts::Verrouiller(bool enCours)
{
    FEnCours = enCours;
    for (QWidget* w : std::initializer_list<QWidget*>{FBtChercher, FLsOrigine, FLsCible, FCbBrouillon, FCbRegrouper,
                                                      FCbLignes, FCbRemplacer, FCbRenvois, FCbSansTransferes, FChFiltre,
                                                      FTab, FTabLignes, FBtTout, FBtRien})
        w->setEnabled(!enCours);
    // the progress bar takes the mail button's place during the run
    FBtCourriel->setVisible(!enCours);
    // Comes after the loop, which has just enabled every box without regard to the target.
    if (!enCours) {
        ChangerCible(); // gives the boxes back their state for the target
        FJauge->hide();
    }
    MajBoutons();
}

// Called back by the service during the run. Handling pending events lets the gauge repaint, but
// it also lets clicks through; this is why the inputs are disabled and the handlers test FEnCours.
void TxVueTransferts::Avancer(int position, int total)
{
    FJauge->Avancer(position, total);
    QCoreApplication::processEvents();
}

// The path of the supplier-order target: it passes document ids to the SurCommanderFournisseurs
// hook and makes no use of the grouping, draft or line choices, which are inactive for this
// target.
void TxVueTransferts::CommanderManquants()
{
    if (!ExigerDroit(QStringLiteral("ACHATS.COMMANDES"), dCreer))
        return;
    QVector<qint64> ids;
    for (const TxLigneTransfert& l : std::as_const(FLignes))
        if (l.ATransferer())
            ids << l.Piece.IdPiece;
    if (ids.isEmpty()) {
        Alerter(TraduirePhrase("Cochez au moins un document."));
        return;
    }
    if (!SurCommanderFournisseurs) {
        ActionABrancher(Traduire("Commander aux fournisseurs"));
        return;
    }
    QVector<qint64> crees;
    // A false answer leaves the rows and their ticks untouched.
    if (!SurCommanderFournisseurs(ids, crees))
        return;
    // The rows are picked by the same test that collected the ids, and each is tested before its
    // tick is removed.
    for (TxLigneTransfert& l : FLignes)
        if (l.ATransferer()) {
            l.Coche = false;
            l.Erreur = false;
            l.Resultat = Traduire("Commandé aux fournisseurs");
        }
    Recompter();
    FTab->Rafraichir();
    MajBandeau();
    MajBoutons();
    if (SurDonneesChangees)
        SurDonneesChangees(QStringLiteral("ACHATS.COMMANDES"));
}

// Goes from the checks to the report: right, pending input, requests, preparation, confirmation,
// year, run. Any step before the run can stop it with the ticks still in place. Only the run is
// given the date and the box on returned goods.
void TxVueTransferts::ClicTransferer()
{
    const QString cible = TypeCible();
    if (cible.isEmpty() || FEnCours)
        return;
    if (cible == CibleCommandeFournisseurs) {
        CommanderManquants();
        return;
    }
    if (!ExigerDroit(TxPiecesVente::CleDroits(cible), dCreer))
        return;
    // A cell still being edited is committed first; Demandes reads FDetails, so a quantity just
    // typed would otherwise be missed.
    if (!FTab->ValiderSaisie() || !FTabLignes->ValiderSaisie() || !xDatesLisibles(this))
        return;
    const QVector<TxDemandeTransfert> demandes = Demandes();
    if (demandes.isEmpty()) {
        Alerter(TraduirePhrase("Cochez au moins un document."));
        return;
    }
    const bool regrouper = FCbRegrouper->Coche(), remplacer = FCbRemplacer->Coche();
    QVector<TxResultatTransfert> prepares;
    try {
        // Serves the confirmation only. Transferer later receives the requests themselves, so both
        // calls must get the same target, grouping and replacement values for the question to
        // match the run.
        prepares = TxPiecesVente::PreparerTransferts(demandes, cible, regrouper, remplacer);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La préparation"), TxObjet::Le(Traduire("transfert"))));
        return;
    }
    bool brouillon = FCbBrouillon->Coche();
    if (!Confirmer(TxPhrase::DuProgramme(TexteConfirmationTransfert(int(demandes.size()), prepares, regrouper, remplacer, brouillon,
                                              TxPiecesVente::LibelleType(cible))), {}, TxGenreBouton::gbPrimaire))
        return;
    // A draft takes no number, so the year is asked about only otherwise. The answer 2 gives up, 1
    // keeps the documents as drafts and 0 goes on; without a hook the run goes on.
    if (!brouillon) {
        const int annee = SurConfirmerAnneeNumerotation ? SurConfirmerAnneeNumerotation(cible, FDtDate->Valeur()) : 0;
        if (annee == 2)
            return;
        brouillon = annee == 1;
    }
    const bool renvois = FCbRenvois->isVisible() && FCbRenvois->Coche();
    FJauge->SetTexte(QString());
    FJauge->Avancer(0, int(demandes.size()));
    FJauge->show();
    QVector<TxResultatTransfert> resultats;
    Verrouiller(true);
    // Whatever is thrown, the screen is unlocked before the exception goes on to the caller. The
    // ticks and typed quantities are still there for another try.
    try {
        resultats = TxPiecesVente::Transferer(
            demandes, cible, FDtDate->Valeur(), brouillon, regrouper, [this](int p, int t) { Avancer(p, t); },
            remplacer, renvois);
    } catch (...) {
        Verrouiller(false);
        throw;
    }
    Verrouiller(false);
    // The typed quantities served this run: the rebuilt lines must not take
    // them back from the lines shown.
    FSaisies.clear();
    FDetails.clear();
    // A set, because grouped origins return the same document: results with the ids 70, 70 and 71
    // count as two documents created.
    QSet<qint64> crees;
    QStringList refus;
    FAEnvoyer.clear();
    QMap<QString, QString> avis; // one line per target dated today
    for (const TxResultatTransfert& r : std::as_const(resultats)) {
        if (r.Erreur.isEmpty() && r.IdPiece > 0)
            crees.insert(r.IdPiece);
        // Sales documents with a number only, each once even when several origins share it. Drafts
        // have no number and stay out.
        if (r.Erreur.isEmpty() && r.IdPiece > 0 && !r.NumeroPiece.isEmpty() && !FAchat && !FAEnvoyer.contains(r.IdPiece))
            FAEnvoyer << r.IdPiece;
        // Results find their row by the origin's id, not by position, so the order in which the
        // service returns them does not matter.
        for (TxLigneTransfert& l : FLignes) {
            if (l.Piece.IdPiece != r.IdOrigine)
                continue;
            // A refused row is unticked as well; the closing message asks the user to tick it
            // again once the cause is corrected.
            l.Coche = false;
            l.Erreur = !r.Erreur.isEmpty();
            l.IdIssue = r.IdPiece;
            l.Resultat = ResultatDeTransfert(r, regrouper);
            if (l.Erreur)
                refus << QStringLiteral("• ") + l.Piece.Numero + QStringLiteral(" : ") + r.Erreur;
        }
        if (r.Erreur.isEmpty() && !r.Avis.isEmpty() && !avis.contains(r.NumeroPiece))
            avis[r.NumeroPiece] = QStringLiteral("• ") + r.NumeroPiece + QStringLiteral(" ") + r.Avis;
    }
    // Must follow the loop above, since it counts from the results just written to the rows.
    Recompter();
    FTab->Rafraichir();
    if (FCbLignes->Coche())
        ConstruireDetails();
    MajBandeau();
    MajBoutons();
    bool alerte = false;
    QString fin = TexteFinTransfert(int(crees.size()), refus, alerte);
    // Targets dated today to keep their series in date order, each named.
    if (!avis.isEmpty())
        fin += QStringLiteral("\r\n\r\n") + QStringList(avis.values()).join(QStringLiteral("\r\n"));
    if (alerte)
        Alerter(TxPhrase::DuProgramme(fin));
    else
        Informer(TxPhrase::DuProgramme(fin));
    // Two announcements: the target's list has gained documents, and the states and remaining
    // quantities in the origin's list may have moved.
    if (SurDonneesChangees) {
        SurDonneesChangees(TxPiecesVente::CleDroits(cible));
        SurDonneesChangees(TxPiecesVente::CleDroits(TypeOrigine()));
    }
}

} // namespace zov
