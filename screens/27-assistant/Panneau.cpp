/*
 * Shows the shared assistant state in a panel and turns clicks and keys into calls on it. The
 * typed text goes straight out as a question, or first to a card when it looks like a creation
 * request. The state then notifies the panel, which rereads everything, sets which controls show,
 * rebuilds the links when needed and lays itself out again. Links open record screens, searches
 * can be exported to a file, and administrators can set the key or switch the assistant on and
 * off. A full-page view wraps the same panel in a card.
 */
#include "screens/27-assistant/Panneau.h"

#include "assistant/Accords.h"
#include "assistant/ConfigAssistant.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Types.h"
#include "data/documents/Ventes.h"
#include "screens/27-assistant/Historique.h"
#include "data/lists/Export.h"
#include "screens/27-assistant/Accord.h"
#include "screens/27-assistant/Discussion.h"
#include "screens/27-assistant/Etat.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Fichier.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace zov {

namespace {

// The common configuration is root's in a folder no member may replace a
// file of: the key then waits for an administrator of the workstation.
TxPhrase CleNonEcrite()
{
    return Format(Traduire(QStringLiteral("La clé n'est pas enregistrée : la configuration %s ne peut pas être réécrite par "
                                          "ce compte. Un administrateur du poste l'y pose, ou chacun la donne par la "
                                          "variable d'environnement ANTHROPIC_API_KEY.")),
                  {TxConnexion::CheminConfig()});
}

const QString CleVue = QStringLiteral("OUTILS.ASSISTANT");
// Passed to LignesRecherche as the row limit and compared with the rows written, to tell the user
// when the export stopped there.
constexpr int MaxLignesExport = 20000;

bool Administrateur() { return Session().EstOuverte() && Session().Utilisateur().EstAdmin; }

// The link fitted to its text, at most that wide.
int Ajuster(TZov_Lien* l, int max)
{
    l->AjusterLargeur();
    return std::min(l->width(), max);
}

} // namespace

// Turns a link's kind and id into the screen to open and the right it needs. "CLIENT" gives
// "TIERS.CLIENTS.FICHE" and "TIERS.CLIENTS" straight from the table, while "PIECE" needs a query,
// since its screen depends on the document's type. On false the outputs are left untouched and
// must not be used.
bool CleLienAssistant(const QString& genre, qint64 id, QString& cleVue, QString& cleDroit)
{
    struct Fiche {
        const char* Genre;
        const char* Vue;
        const char* Droit;
    };
    static const Fiche fiches[] = {
        {"CLIENT", "TIERS.CLIENTS.FICHE", "TIERS.CLIENTS"},
        {"FOURNISSEUR", "TIERS.FOURNISSEURS.FICHE", "TIERS.FOURNISSEURS"},
        {"ARTICLE", "CATALOGUE.ARTICLES.FICHE", "CATALOGUE.ARTICLES"},
        {"VEHICULE", "VEHICULES.FICHIER.FICHE", "VEHICULES.FICHIER"},
    };
    for (const Fiche& f : fiches)
        if (genre == QLatin1String(f.Genre)) {
            cleVue = QString::fromLatin1(f.Vue);
            cleDroit = QString::fromLatin1(f.Droit);
            return true;
        }
    if (genre != QLatin1String("PIECE"))
        return false;
    // Trimmed so that padding around the stored type cannot defeat the comparisons below. A
    // document that is not found gives an empty type, and the link then opens nothing.
    const QString type =
        Rogner(Connexion()
            .ScalaireChaine(QStringLiteral("SELECT TYPE_PIECE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id}, QString()));
    if (type.isEmpty())
        return false;
    static const std::pair<const char*, const char*> types[] = {
        {"DEVCLI", "VENTES.DEVIS.FICHE"}, {"CDECLI", "VENTES.COMMANDES.FICHE"}, {"ORCLI", "VENTES.OR.FICHE"},
        {"BLCLI", "VENTES.BL.FICHE"},     {"BRCLI", "VENTES.RETOURS.FICHE"},    {"AVOCLI", "VENTES.AVOIRS.FICHE"},
        {"AVACLI", "VENTES.AVOIRS.FICHE"},
    };
    // The invoice screen is the default for a type the table does not list. Both "AVOCLI" and
    // "AVACLI" lead to the credit note screen.
    cleVue = QStringLiteral("VENTES.FACTURES.FICHE");
    for (const auto& [t, v] : types)
        if (type == QLatin1String(t))
            cleVue = QString::fromLatin1(v);
    cleDroit = TxPiecesVente::CleDroits(type);
    return true;
}

TxPanneauAssistant::TxPanneauAssistant(QWidget* parent) : TxPanneauAssistantHote(parent)
{
    // Qt no longer erases the background with this attribute, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FCompteur = new TZov_Etiquette(this);
    FCompteur->SetRole(TxRoleTexte::rtFaible);
    FNouvelle = new TZov_Lien(this);
    FNouvelle->SetTexte(Traduire(QStringLiteral("Nouvelle conversation")));
    FNouvelle->OnClick = [this](QObject*) {
        AssistantEtat().Nouvelle();
        Focaliser();
    };
    FAgrandir = new TZov_Lien(this);
    FAgrandir->SetTexte(Traduire(QStringLiteral("Agrandir")));
    FAgrandir->hide();
    FAgrandir->OnClick = [](QObject*) {
        if (SurOuvrirEcran)
            SurOuvrirEcran(CleVue);
    };
    FCle = new TZov_Lien(this);
    FCle->SetTexte(Traduire(QStringLiteral("Clé de l'API…")));
    FCle->hide();
    FCle->OnClick = [this](QObject*) { ReglerCle(); };
    FCouper = new TZov_Lien(this);
    FCouper->SetTexte(Traduire(QStringLiteral("Couper l'assistant…")));
    FCouper->hide();
    // A running question is stopped before the confirmation, so it stays stopped even if the
    // switch-off is then declined. The conversation is cleared only when the assistant was really
    // switched off.
    FCouper->OnClick = [this](QObject*) {
        if (AssistantEtat().EnCours())
            AssistantEtat().Arreter();
        if (xCouperAssistant())
            AssistantEtat().Nouvelle();
        Rafraichir();
    };
    FConv = new TZov_Conversation(this);
    FZoneLiens = new QWidget(this);
    // Without this the palette colour set in MajTheme would not be painted behind the links.
    FZoneLiens->setAutoFillBackground(true);
    FZoneLiens->hide();
    FSaisie = new TZov_Memo(this);
    FSaisie->SetCompact(true);
    FSaisie->SetOrthographe(true);
    FSaisie->SetAvecDefilement(true);
    FSaisie->SetIndication(Traduire(QStringLiteral("Votre question…")));
    FSaisie->SetLongueurMax(2000);
    // The filter sits on the inner editor because that is the widget that receives the keys.
    FSaisie->Memo()->installEventFilter(this);
    FEtiEnvoi = new TZov_Etiquette(this);
    FEtiEnvoi->SetRole(TxRoleTexte::rtFaible);
    FEtiEnvoi->SetAlignement(Qt::AlignRight);
    FEtiEnvoi->SetTexte(Traduire(QStringLiteral("Ctrl+Entrée : envoyer")));
    FBouton = new TZov_Bouton(this);
    FBouton->SetGenre(TxGenreBouton::gbPrimaire);
    FBouton->SetLibelle(Traduire(QStringLiteral("Envoyer")));
    FBouton->OnClick = [this](QObject*) { BoutonClic(); };
    FCreer = new TZov_Bouton(this);
    FCreer->SetGenre(TxGenreBouton::gbSecondaire);
    FCreer->SetLibelle(Traduire(QStringLiteral("Créer")));
    FCreer->hide();
    FCreer->OnClick = [this](QObject*) { CreerSaisie(); };
    FCarte = new TZov_Carte(this);
    FCarte->SetAvecOmbre(false);
    FCarte->hide();
    FCarteTexte = new TZov_Etiquette(FCarte);
    FCarteTexte->SetRole(TxRoleTexte::rtFaible);
    FCarteTexte->SetMultiligne(true);
    FCarteTexte->SetTexte(Traduire(QStringLiteral("Le document s'ouvrira pré-rempli dans sa fenêtre ; rien ne s'enregistre sans vous.")));
    FBtCreer = new TZov_Bouton(FCarte);
    FBtCreer->SetGenre(TxGenreBouton::gbPrimaire);
    FBtCreer->SetLibelle(Traduire(QStringLiteral("Créer")));
    FBtCreer->OnClick = [this](QObject*) {
        const QString question = FQuestionEnAttente;
        const QString genre = FGenreEnAttente;
        CacherCarte();
        AssistantEtat().Creer(question, genre);
    };
    FBtRepondre = new TZov_Bouton(FCarte);
    FBtRepondre->SetGenre(TxGenreBouton::gbDiscret);
    FBtRepondre->SetLibelle(Traduire(QStringLiteral("Juste répondre")));
    // Declining the creation sends the same text as an ordinary question, in the current
    // consultation.
    FBtRepondre->OnClick = [this](QObject*) {
        const QString question = FQuestionEnAttente;
        CacherCarte();
        AssistantEtat().Envoyer(question);
    };
    // MajTheme touches the link zone, the conversation and the input, so it can run only once they
    // exist. Subscribing comes last for the same reason: a notification refreshes every control.
    // The first filling is left to Activer.
    MajTheme();
    AssistantEtat().Abonner(this);
}

TxPanneauAssistant::~TxPanneauAssistant()
{
    // The test keeps a panel destroyed after the state from making a new one just to unsubscribe
    // from it.
    if (AssistantEtatExiste())
        AssistantEtat().Desabonner(this);
}

int TxPanneauAssistant::E(int v) const { return Echelle(v, PixelsParPouce(this)); }

// Only the enlarge link changes at once. The key and switch-off links also depend on FCompact, but
// they follow at the next Rafraichir.
void TxPanneauAssistant::SetCompact(bool compact)
{
    FCompact = compact;
    FAgrandir->setVisible(compact);
    Disposer();
}

void TxPanneauAssistant::Activer()
{
    // This may start a new conversation when the database or the user has changed. It does not
    // always notify, hence the explicit refresh after it.
    AssistantEtat().AssurerDossier();
    Rafraichir();
}

void TxPanneauAssistant::MajTheme()
{
    QPalette pal = FZoneLiens->palette();
    pal.setColor(QPalette::Window, VersQColor(Couleurs().Surface));
    FZoneLiens->setPalette(pal);
    FConv->MajTheme();
    FSaisie->MajTheme();
    update();
}

void TxPanneauAssistant::Focaliser()
{
    if (FSaisie->isEnabled() && FSaisie->isVisible())
        FSaisie->Focaliser();
}

void TxPanneauAssistant::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), VersQColor(Couleurs().Surface));
}

void TxPanneauAssistant::resizeEvent(QResizeEvent*) { Disposer(); }

// Return and the keypad's Enter are two different keys for Qt, so both are tested. Without Ctrl
// they pass through and type a line break.
bool TxPanneauAssistant::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == FSaisie->Memo() && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::ControlModifier)) {
            // Consumed: the line break Ctrl+Enter would type never reaches the field.
            EnvoyerSaisie();
            return true;
        }
    }
    return TxPanneauAssistantHote::eventFilter(objet, e);
}

// One button has three roles, tested in the order Rafraichir uses to label it: stop a running
// question, send, or activate. Keep the two in step, or the label would announce another action
// than the one done.
void TxPanneauAssistant::BoutonClic()
{
    TxAssistantEtat& etat = AssistantEtat();
    if (etat.EnCours()) {
        etat.Arreter();
        return;
    }
    if (FActif) {
        EnvoyerSaisie();
        return;
    }
    if (xActiverAssistant())
        etat.Nouvelle();
    Rafraichir();
    Focaliser();
}

// While a question runs or the assistant is inactive, the text stays in the field. Otherwise the
// field is emptied, and a text recognised as a creation only shows the card; nothing is sent until
// one of its buttons is clicked.
void TxPanneauAssistant::EnvoyerSaisie()
{
    const QString texte = Rogner(FSaisie->Texte());
    if (texte.isEmpty() || AssistantEtat().EnCours() || !FActif)
        return;
    FSaisie->SetTexte(QString());
    QString genre;
    if (xIntentionCreation(texte, genre))
        MontrerCarte(texte, genre);
    else
        AssistantEtat().Envoyer(texte);
}

// The explicit button skips the card. The kind recognised in the text is used, and "DEVIS" when
// none is.
void TxPanneauAssistant::CreerSaisie()
{
    const QString texte = Rogner(FSaisie->Texte());
    if (texte.isEmpty() || AssistantEtat().EnCours()) {
        Focaliser();
        return;
    }
    FSaisie->SetTexte(QString());
    CacherCarte();
    QString genre;
    if (!xIntentionCreation(texte, genre))
        genre = QStringLiteral("DEVIS");
    AssistantEtat().Creer(texte, genre);
}

void TxPanneauAssistant::MontrerCarte(const QString& question, const QString& genre)
{
    FQuestionEnAttente = question;
    FGenreEnAttente = genre;
    static const std::pair<const char*, const char*> titres[] = {
        {"COMMANDE", "Créer une commande ?"},
        {"ORDRE_REPARATION", "Créer un ordre de réparation ?"},
        {"CLIENT", "Créer un client ?"},
        {"COURRIER", "Rédiger un courriel ?"},
        {"TRANSFERT", "Transférer des documents ?"},
        {"COMMANDE_FOURNISSEUR", "Créer une commande fournisseur ?"},
    };
    // The quote title is the default, kept for a kind the table does not list.
    QString titre = Traduire(QStringLiteral("Créer un devis ?"));
    // The titles hold accented letters, so they are read as UTF-8, while the keys compared are
    // plain ASCII.
    for (const auto& [g, t] : titres)
        if (genre.compare(QLatin1String(g), Qt::CaseInsensitive) == 0)
            titre = Traduire(QString::fromUtf8(t));
    const bool transfert = genre.compare(QLatin1String("TRANSFERT"), Qt::CaseInsensitive) == 0;
    FCarte->SetTitre(titre);
    // The same card serves every kind, so each branch sets all its texts again; otherwise a quote
    // shown after a transfer would keep the transfer's wording.
    if (transfert) {
        FCarte->SetSousTitre(Traduire(QStringLiteral("Cette demande compte trois échanges.")));
        FCarteTexte->SetTexte(
            Traduire(QStringLiteral("Ce qui serait créé vous sera montré ; rien n'est transféré sans votre confirmation.")));
        FBtCreer->SetLibelle(Traduire(QStringLiteral("Préparer")));
    } else {
        FCarte->SetSousTitre(Traduire(QStringLiteral("Cette création compte trois échanges.")));
        FCarteTexte->SetTexte(
            Traduire(QStringLiteral("Le document s'ouvrira pré-rempli dans sa fenêtre ; rien ne s'enregistre sans vous.")));
        FBtCreer->SetLibelle(Traduire(QStringLiteral("Créer")));
    }
    FCarte->show();
    Disposer();
}

void TxPanneauAssistant::CacherCarte()
{
    // Nothing moves when the card is already hidden, so the layout is not redone.
    if (FCarte->isHidden())
        return;
    FCarte->hide();
    Disposer();
}

// Rebuilds the whole display from the state, the stored configuration and the agreement, so
// callers need not say what changed. It runs on every notification, and directly after actions
// that may change the agreement.
void TxPanneauAssistant::Rafraichir()
{
    TxAssistantEtat& etat = AssistantEtat();
    const TxConfigAssistant config = TxConfigAssistant::Lire();
    const int n = etat.Compteur();
    FCompteur->SetTexte(n < 0 ? QString()
                              : Format(QStringLiteral("Ce mois : %d %s"),
                                       {n, TraduirePluriel(QStringLiteral("échange"), QStringLiteral("échanges"), n)}));
    int accord = 0;
    // As in the state, a failed read counts as 0: the panel turns inactive and the activation
    // button is disabled below.
    try {
        accord = EtatAccordAssistant();
    } catch (const std::exception&) {
        accord = 0;
    }
    const bool admin = Administrateur();
    FActif = accord == 3;
    FConv->SetVide(FActif ? Traduire(QStringLiteral("Posez une question sur les données du dossier : ventes, clients, "
                                                    "stock, ordres de réparation…"))
                          : xTexteCoupure(accord, admin));
    FConv->Poser(etat.Bulles(), etat.Attente());
    const bool enCours = etat.EnCours();
    if (enCours) {
        FBouton->SetLibelle(Traduire(QStringLiteral("Arrêter")));
        FBouton->SetGenre(TxGenreBouton::gbSecondaire);
        FBouton->setEnabled(true);
    } else if (FActif) {
        FBouton->SetLibelle(Traduire(QStringLiteral("Envoyer")));
        FBouton->SetGenre(TxGenreBouton::gbPrimaire);
        FBouton->setEnabled(true);
    } else {
        FBouton->SetLibelle(Traduire(QStringLiteral("Activer l'assistant…")));
        FBouton->SetGenre(TxGenreBouton::gbPrimaire);
        // Activation is left to administrators, and is not offered at 0, which also covers an
        // agreement that could not be read.
        FBouton->setEnabled(admin && accord != 0);
    }
    FSaisie->setEnabled(FActif && !enCours);
    FCreer->setVisible(FActif);
    FSaisie->setVisible(FActif);
    FEtiEnvoi->setVisible(FActif);
    FCouper->setVisible(admin && FActif && !FCompact);
    FCle->SetTexte(config.Cle.isEmpty() ? Traduire(QStringLiteral("Clé de l'API…"))
                                        : Traduire(QStringLiteral("Clé de l'API : en place")));
    // An administrator sees the key link, except in a compact panel whose configuration is ready.
    // A compact panel that still lacks its key keeps the link.
    FCle->setVisible(admin && !(FCompact && config.EstPrete()));
    const int nb = int(etat.Bulles().size());
    // The link widgets are recreated only when something changed. The expected number is the links
    // plus one for the export when there are searches: three links and two searches make four
    // widgets. The bubble count catches a new answer that happens to have as many links as the
    // previous one.
    if (nb != FNbBulles || etat.Liens().size() + (etat.Recherches().isEmpty() ? 0 : 1) != FLiens.size()) {
        FNbBulles = nb;
        MajLiens();
    }
    Disposer();
    // The focus returns to the input only at the moment a question ends, and only if this window
    // is the active one, so an answer that arrives late does not take the keyboard from another
    // window.
    if (FEtaitEnCours && !enCours && FSaisie->isVisible() && window() == QApplication::activeWindow())
        FSaisie->Focaliser();
    FEtaitEnCours = enCours;
}

// The widgets are deleted and made again in the order of the state's links, each click keeping its
// index in that list. The export link is added last, and ChoisirRecherche relies on that place.
void TxPanneauAssistant::MajLiens()
{
    qDeleteAll(FLiens);
    FLiens.clear();
    const TxAssistantEtat& etat = AssistantEtat();
    const QVector<TxLienAssistant>& liens = etat.Liens();
    for (int i = 0; i < liens.size(); ++i) {
        auto* l = new TZov_Lien(FZoneLiens);
        l->SetTexte(QStringLiteral("› ") + liens[i].Libelle);
        l->setProperty("Tag", i);
        l->OnClick = [this, i](QObject*) { OuvrirLien(i); };
        l->show();
        FLiens << l;
    }
    if (!etat.Recherches().isEmpty()) {
        auto* l = new TZov_Lien(FZoneLiens);
        l->SetTexte(QStringLiteral("› ") + Traduire(QStringLiteral("Exporter le résultat…")));
        l->setProperty("Tag", -1);
        l->OnClick = [this](QObject*) { ChoisirRecherche(); };
        l->show();
        FLiens << l;
    }
}

void TxPanneauAssistant::OuvrirLien(int index)
{
    const QVector<TxLienAssistant>& liens = AssistantEtat().Liens();
    // The index was captured when the link was made and the list may have changed since, so it is
    // checked again. The hook is tested too, since it may not be set.
    if (index < 0 || index >= liens.size() || !SurOuvrirFiche)
        return;
    QString vue, droit;
    if (CleLienAssistant(liens[index].Genre, liens[index].Id, vue, droit))
        SurOuvrirFiche(vue, QString::number(liens[index].Id), droit);
}

// The export right is required before anything else. A single search is exported directly; with
// several, a menu asks which one.
void TxPanneauAssistant::ChoisirRecherche()
{
    if (!ExigerDroit(CleVue, dExporter))
        return;
    const QVector<TxRecherche>& r = AssistantEtat().Recherches();
    if (r.isEmpty())
        return;
    if (r.size() == 1) {
        ExporterRecherche(0);
        return;
    }
    if (!FMenuExport)
        FMenuExport = new QMenu(this);
    // The menu is made once and reused, so the previous searches are removed first.
    FMenuExport->clear();
    for (int i = 0; i < r.size(); ++i) {
        const QString objet = Rogner(r[i].Objet);
        // Qt reads a single ampersand in a menu as a shortcut mark, so it is doubled: "Pneus &
        // jantes" is passed as "Pneus && jantes" and shown as typed. A search without a subject is
        // numbered from 1.
        QAction* a = FMenuExport->addAction(objet.isEmpty() ? Format(Traduire(QStringLiteral("Recherche %d")), {i + 1})
                                                            : QString(objet).replace(u'&', QStringLiteral("&&")));
        connect(a, &QAction::triggered, this, [this, i] { ExporterRecherche(i); });
    }
    // The last link is the export link, so the menu opens just below it; without links it opens at
    // the panel's corner.
    TZov_Lien* lien = FLiens.isEmpty() ? nullptr : FLiens.last();
    const QPoint g = lien ? lien->mapToGlobal(QPoint(0, lien->height())) : mapToGlobal(QPoint(0, 0));
    OuvrirMenu(FMenuExport, g.x(), g.y());
}

void TxPanneauAssistant::ExporterRecherche(int index)
{
    TxAssistantEtat& etat = AssistantEtat();
    if (index < 0 || index >= etat.Recherches().size())
        return;
    const QString objet = Rogner(etat.Recherches()[index].Objet);
    // The formats must stay in the same order as the list given to FichierDuFormat below, because
    // the chosen filter is passed on as a position.
    const QString filtres = Traduire(QStringLiteral("Classeur Excel (*.xlsx)")) + QStringLiteral("|*.xlsx|")
                            + Traduire(QStringLiteral("Fichier CSV (*.csv)")) + QStringLiteral("|*.csv");
    QString fichier;
    int filtre = 0;
    if (!DemanderFichierExport(this, Traduire(QStringLiteral("Exporter le résultat")), filtres,
                               objet.isEmpty() ? Traduire(QStringLiteral("Résultat")) : xNomFichier(objet), fichier, filtre))
        return;
    TxFormatExport format = feXlsx;
    fichier = TxExportListe::FichierDuFormat(fichier, {feXlsx, feCsv}, filtre, format);
    int n = 0;
    // Override cursors stack up, so this one must be restored once on each way out. Both paths do
    // it before showing a message, so the dialog does not appear under a waiting cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        QStringList noms;
        QVector<TxTypeColonne> types;
        const QVector<QVariantList> lignes = etat.LignesRecherche(index, MaxLignesExport, noms, types);
        QVector<TxColonneExport> colonnes;
        // A column without a known type is exported as text.
        for (int i = 0; i < noms.size(); ++i)
            colonnes << TxExportListe::ColonneExport(noms[i], types.value(i, tcTexte), 120);
        n = TxExportListe::EcrireTableau(fichier, format, colonnes, lignes, Traduire(QStringLiteral("Résultat")));
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        MontrerException(e, {}, EchecDe(Traduire(QStringLiteral("L'export")), TxObjet::Le(Traduire(QStringLiteral("résultat")))));
        return;
    }
    QApplication::restoreOverrideCursor();
    QString texte = Format(Traduire(QStringLiteral("%s lignes exportées vers :")), {FormaterDecimales(n, 0)})
                    + QStringLiteral("\r\n") + fichier;
    // Reaching the limit is the only sign that rows may be left out, so a result of exactly 20000
    // rows shows the notice too.
    if (n >= MaxLignesExport)
        texte += QStringLiteral("\r\n\r\n")
                 + Format(Traduire(QStringLiteral("L'export s'arrête à %s lignes : filtrez la question pour tout avoir.")),
                          {FormaterDecimales(MaxLignesExport, 0)});
    Informer(TxPhrase::DuProgramme(texte));
}

// With a key in place, Yes erases it and ends there, No goes on to ask for the new one, and
// closing the question changes nothing. Setting an empty key is what erases it. The administrator
// test is made again here, apart from the visibility of the link.
void TxPanneauAssistant::ReglerCle()
{
    if (!Administrateur())
        return;
    const TxConfigAssistant config = TxConfigAssistant::Lire();
    const QString titre = Traduire(QStringLiteral("Clé de l'API de l'assistant"));
    if (!config.Cle.isEmpty()) {
        const int r = Dialogue(TxPhrase::DuProgramme(Traduire(QStringLiteral("Une clé de l'API est en place sur ce poste.")) + QStringLiteral("\r\n\r\n")
                                   + Traduire(QStringLiteral("Oui : effacer la clé de ce poste ; l'assistant n'y répond "
                                                             "plus."))
                                   + QStringLiteral("\r\n") + Traduire(QStringLiteral("Non : la remplacer par une autre clé."))),
                               titre, TxGenreDialogue::gdQuestion, TxBoutonsDialogue::bdOuiNon, TxGenreBouton::gbDanger);
        if (r == mrYes) {
            if (!TxConfigAssistant::PoserCle(QString())) {
                Informer(CleNonEcrite());
                return;
            }
            AssistantEtat().Nouvelle();
            Informer(TraduirePhrase(QStringLiteral("La clé de ce poste est effacée.")));
            Focaliser();
            return;
        }
        if (r != mrNo)
            return;
    }
    QString cle;
    if (!SaisirTexte(titre, Traduire(QStringLiteral("Collez la clé donnée par Anthropic ; elle reste chiffrée sur ce poste.")),
                     cle, 0, true)
        || Rogner(cle).isEmpty())
        return;
    const bool ecrite = TxConfigAssistant::PoserCle(cle);
    // The typed characters are overwritten as soon as the key has been handed over, before any
    // message is shown.
    cle.fill(u'\0');
    if (!ecrite) {
        Informer(CleNonEcrite());
        return;
    }
    // A conversation keeps the configuration it was built with, so only a new one takes up the new
    // key.
    AssistantEtat().Nouvelle();
    Informer(TraduirePhrase(QStringLiteral("La clé est enregistrée pour ce poste : posez votre question.")));
    Focaliser();
}

// Places the parts from the bottom up: buttons and input, hint line, links, card. The variable
// ligne holds the lowest free position and rises with each part shown, and the conversation takes
// what remains under the top line. Call it again whenever a part is shown, hidden or relabelled.
void TxPanneauAssistant::Disposer()
{
    const int Wc = width();
    const int Hc = height();
    const int B = E(Mesures().HauteurBouton);
    // Top line: the count on the left, the links on the right.
    FCompteur->setGeometry(0, 0, std::max(0, Wc / 2), E(20));
    int droite = Wc;
    // Laid out from the right edge towards the left, so a hidden link leaves no gap.
    for (TZov_Lien* l : {FNouvelle, FAgrandir, FCle}) {
        if (l != FNouvelle && l->isHidden())
            continue;
        const int w = Ajuster(l, Wc);
        droite -= w;
        l->setGeometry(droite, 0, w, E(20));
        droite -= E(16);
    }
    const int wb = FBouton->LargeurSouhaitee();
    FBouton->setGeometry(Wc - wb, Hc - B, wb, B);
    // The input grows with the panel, from 5 to 8 text lines, one more for each 90 units above
    // 520. Before scaling, a height of 610 gives 6 lines and 6 * 18 + 14 = 122 units; 400 gives 4,
    // raised to 5.
    const int L = std::clamp((Hc - E(520)) / E(90) + 5, 5, 8);
    const int hs = E(L * 18 + 14);
    const int ys = Hc - hs;
    int droiteSaisie = Wc - wb;
    // isVisibleTo tells whether the button will show once the panel does, so the layout is also
    // right before the panel itself is on screen.
    if (FCreer->isVisibleTo(this)) {
        const int wc = FCreer->LargeurSouhaitee();
        droiteSaisie -= E(6) + wc;
        FCreer->setGeometry(droiteSaisie, Hc - B, wc, B);
    }
    FSaisie->setGeometry(0, ys, std::max(0, droiteSaisie - E(8)), hs);
    // Hint line, with the switch-off link on its left when shown.
    const int yh = ys - E(20);
    int xh = 0;
    if (FCouper->isVisibleTo(this)) {
        const int w = Ajuster(FCouper, Wc);
        FCouper->setGeometry(0, yh, w, E(18));
        xh = w + E(16);
    }
    FEtiEnvoi->setGeometry(xh, yh, std::max(0, Wc - xh), E(18));
    // Links flow left to right, a new row when one would pass the edge.
    int x = 0, y = 0;
    for (int i = 0; i < FLiens.size(); ++i) {
        const int w = Ajuster(FLiens[i], Wc);
        // The first link does not wrap, and widths are capped at the panel's, so a long one fills
        // a row alone. In a width of 300 with unscaled gaps of 16, links of 120, 120 and 100 start
        // at 0 and 136; the third would end at 372 and goes to the next row.
        if (i > 0 && x + w > Wc) {
            x = 0;
            y += E(22);
        }
        FLiens[i]->setGeometry(x, y, w, E(20));
        x += w + E(16);
    }
    // y is the top of the last row, so one row height is added: two rows make 44 units before
    // scaling.
    const int Z = FLiens.isEmpty() ? 0 : y + E(22);
    int ligne = yh - E(6);
    if (Z > 0) {
        FZoneLiens->setGeometry(0, ligne - Z, Wc, Z);
        FZoneLiens->show();
        ligne -= Z + E(6);
    } else {
        FZoneLiens->hide();
    }
    if (FCarte->isVisibleTo(this)) {
        // The card's header takes what its title and subtitle need above the content.
        const QMargins m = FCarte->contentsMargins();
        const int hc = std::max(E(108), m.top() + E(30) + B + m.bottom());
        FCarte->setGeometry(0, ligne - hc, Wc, hc);
        // The text and the buttons are placed from the card's margins, the buttons 30 units below
        // its top margin. The height above counts the same 30 plus a button, so change both
        // together.
        const int wl = std::max(E(60), Wc - m.left() - m.right() - E(24));
        FCarteTexte->setGeometry(m.left() + E(12), m.top() + E(2), wl, E(22));
        const int w1 = FBtCreer->LargeurSouhaitee();
        const int x1 = Wc - m.right() - E(12) - w1;
        FBtCreer->setGeometry(x1, m.top() + E(30), w1, B);
        const int w2 = FBtRepondre->LargeurSouhaitee();
        FBtRepondre->setGeometry(x1 - E(8) - w2, m.top() + E(30), w2, B);
        ligne -= hc + E(6);
    }
    const int haut = E(26);
    // The conversation keeps at least 40 units when the parts below leave less.
    FConv->setGeometry(0, haut, Wc, std::max(E(40), ligne - haut));
}

TxVueAssistant::TxVueAssistant(QWidget* parent) : TxVue(parent)
{
    SetTitre(Traduire(QStringLiteral("Assistant IA")));
    FCarte = new TZov_Carte(this);
    FCarte->SetTitre(Traduire(QStringLiteral("Assistant IA")));
    FCarte->SetSousTitre(Traduire(QStringLiteral("Questions sur les données du dossier, en lecture seule")));
    auto* d = new QVBoxLayout(this);
    d->setContentsMargins(Echelle(24), Echelle(16), Echelle(24), Echelle(24));
    d->addWidget(FCarte);
    FPanneau = new TxPanneauAssistant(FCarte);
    auto* dc = new QVBoxLayout(FCarte);
    dc->addWidget(FPanneau);
}

void TxVueAssistant::Activer()
{
    TxVue::Activer();
    FPanneau->Activer();
    FPanneau->Focaliser();
}

void TxVueAssistant::Rafraichir()
{
    TxVue::Rafraichir();
    // Goes through Activer rather than the panel's own refresh, so that a change of database or
    // user is noticed here too.
    FPanneau->Activer();
}

void TxVueAssistant::MajTheme()
{
    TxVue::MajTheme();
    // The panel keeps colours of its own, in the link zone's palette for instance, so the change
    // has to be passed on to it.
    FPanneau->MajTheme();
    FCarte->update();
}

} // namespace zov
