/*
 * Shows and edits a customer's electronic invoicing addresses, and compares them with the
 * directory. The page keeps the rows in FAdresses, which the list's delegate paints from by
 * reference; Relire refills both together and ends in MajEtat, which sets the buttons and the help
 * text. Each user action first passes ClientPret, then calls TxAdressesFe for rules, storage and
 * network, then reloads. Two small dialogs serve the page: one composes an address from its parts
 * and stays open until it is accepted or cancelled, the other picks the default among several
 * active addresses.
 */
#include "screens/18-third-parties/AdressesFeClient.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "einvoice/Plateformes.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace zov {

namespace {

// Columns of the list, at 96 dpi: address, type, label, default, active, source, verified on.
constexpr int LargeursColonnes[] = {250, 110, 150, 80, 95, 75, 100};
// The header labels and the painting both loop up to this count, so TitresColonnes and Cellules
// must return as many entries, in the same order as the widths.
constexpr int NbColonnes = int(sizeof(LargeursColonnes) / sizeof(LargeursColonnes[0]));

QStringList TitresColonnes()
{
    return {Traduire("Adresse"),    Traduire("Type"),   Traduire("Libellé"),    Traduire("Par défaut"),
            Traduire("Active"),     Traduire("Source"), Traduire("Vérifiée le")};
}

// The unknown state leaves the switch and takes the last text, so an address that was never
// checked is not shown as inactive.
QString TexteEtat(TxEtatAnnuaire e)
{
    switch (e) {
    case TxEtatAnnuaire::eaActive:
        return Traduire("Oui");
    case TxEtatAnnuaire::eaInactive:
        return Traduire("Non");
    case TxEtatAnnuaire::eaInconnu:
        break;
    }
    return Traduire("Non vérifiée");
}

// One text per column. The paint code refers to some by position (0 address, 3 default, 4 state),
// so moving a column here means changing it there as well.
QStringList Cellules(const TxAdresseFe& a)
{
    return {a.Adresse,
            LibelleTypeAdresseFe(a.TypeAdresse),
            a.Libelle,
            a.ParDefaut ? Traduire("Oui") : QString(),
            TexteEtat(a.Etat),
            a.Source == QLatin1String("ANNUAIRE") ? Traduire("Annuaire") : Traduire("Saisie"),
            a.VerifieeLe.EstVide() ? QString() : FormaterDateCourte(a.VerifieeLe.VersDate())};
}

// Address rows: the default in bold, an address the directory no longer
// gives in the alert colour, with rules between the columns.
class TxDessinAdressesFe : public QStyledItemDelegate {
public:
    TxDessinAdressesFe(const QVector<TxAdresseFe>& adresses, QObject* parent) : QStyledItemDelegate(parent), FAdresses(adresses) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int i = index.row();
        // Relire empties the vector before the list, so a row may briefly have no address behind
        // it.
        if (i < 0 || i >= FAdresses.size())
            return;
        const TxCouleursTheme& c = Couleurs();
        const int ppp = PixelsParPouce(option.widget);
        const TxAdresseFe& a = FAdresses[i];
        const bool choisi = option.state & QStyle::State_Selected;
        const QRect r = option.rect;
        // The selection colour wins over the alternating stripes.
        RemplirRect(*p, r, choisi ? c.AccentPale : (i % 2 ? c.SurfaceSurvol : c.Surface));
        const QStringList valeurs = Cellules(a);
        int x = r.left() + Echelle(10, ppp);
        for (int n = 0; n < NbColonnes; ++n) {
            const int w = Echelle(LargeursColonnes[n], ppp);
            // The rule falls in the gap between two texts. At 96 dpi in a row starting at 0, the
            // first text runs from 10 to 252, the rule stands at 256 and the next text starts at
            // 260.
            if (n > 0)
                RemplirRect(*p, QRect(x - Echelle(4, ppp), r.top(), 1, r.height()), c.Bordure);
            TColor couleur = c.Texte;
            // Only the state column changes colour: red for inactive, faint for not verified.
            if (n == 4 && a.Etat == TxEtatAnnuaire::eaInactive)
                couleur = c.Danger;
            else if (n == 4 && a.Etat == TxEtatAnnuaire::eaInconnu)
                couleur = c.TexteFaible;
            // Bold marks the default address, in its address and default columns only.
            PreparerPolice(*p, Polices().Nom, Polices().Taille, a.ParDefaut && (n == 0 || n == 3), couleur, ppp);
            EcrireTexte(*p, valeurs[n], QRect(x, r.top(), w - Echelle(8, ppp), r.height()),
                        Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
            x += w;
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), Echelle(26, PixelsParPouce(option.widget)));
    }

private:
    // A reference to the page's own vector, not a copy: row i of the list must be entry i of the
    // vector, and the list must be emptied before the vector goes.
    const QVector<TxAdresseFe>& FAdresses;
};

TZov_Bouton* Bouton(QWidget* parent, const char* nom, const QString& libelle, int x, int y, int w, TxGenreBouton genre, int glyphe)
{
    auto* b = xPlacer(new TZov_Bouton, parent, x, y, w, 30);
    b->setObjectName(QString::fromLatin1(nom));
    b->SetGenre(genre);
    b->SetLibelle(libelle);
    b->SetGlyphe(glyphe);
    return b;
}

TZov_Champ* Champ(QWidget* f, const char* nom, int x, int y, int w, const QString& titre, int longueur, const QString& valeur)
{
    auto* c = xPlacer(new TZov_Champ, f, x, y, w, 72);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetTitre(titre);
    c->SetLongueurMax(longueur);
    c->SetTexte(valeur);
    return c;
}

// The sand-glass while the platform answers.
class TxSablier {
public:
    // Tied to a scope, so the cursor comes back even when the call it covers throws. Qt stacks
    // override cursors, so each set needs exactly one restore.
    TxSablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TxSablier() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// "AUTRE" and any code not listed here share the last label.
QString LibelleTypeAdresseFe(const QString& type)
{
    if (type == QLatin1String("SIREN"))
        return Traduire("Entreprise");
    if (type == QLatin1String("SIRET"))
        return Traduire("Établissement");
    if (type == QLatin1String("SUFFIXE"))
        return Traduire("Service");
    return Traduire("Autre");
}

// ----- Address dialog ------------------------------------------------------------------

TxPiloteAdresseFe::TxPiloteAdresseFe(const TxAdresseFe& a, const QString& sirenClient, const QString& titre)
    : FSirenClient(Rogner(sirenClient))
{
    FForm = CreerFenetreDialogue(titre, 560, 356 + Mesures().HauteurBouton + 16);
    QWidget* f = FForm;
    FLsType = xPlacer(new TZov_ListeDeroulante, f, 20, 14, 250, 72);
    FLsType->setObjectName(QStringLiteral("LsType"));
    FLsType->SetTitre(Traduire("Type d'adresse"));
    FLsType->SetAvecCode(false);
    FLsType->SetAvecVide(false);
    FLsType->Ajouter(QStringLiteral("SIREN"), Traduire("L'entreprise (SIREN)"));
    FLsType->Ajouter(QStringLiteral("SIRET"), Traduire("Un établissement (SIRET)"));
    FLsType->Ajouter(QStringLiteral("SUFFIXE"), Traduire("Un service (suffixe)"));
    FLsType->Ajouter(QStringLiteral("AUTRE"), Traduire("Autre adresse"));
    // An address stored without a type gets the one its text implies.
    const QString type = a.TypeAdresse.isEmpty() ? TxAdressesFe::TypeDe(a.Adresse) : a.TypeAdresse;
    QString siren = FSirenClient, complement;
    const qsizetype i = a.Adresse.indexOf(u'_');
    // Three ways to fill the fields. A blank address proposes the customer's SIREN; an address of
    // type AUTRE goes whole into the second field; any other is split, so that "123456789_ATELIER"
    // gives 123456789 and ATELIER.
    if (Rogner(a.Adresse).isEmpty()) {
        FLsType->ChoisirCode(QStringLiteral("SIREN"));
    } else if (type == QLatin1String("AUTRE")) {
        FLsType->ChoisirCode(type);
        complement = a.Adresse;
    } else {
        FLsType->ChoisirCode(type);
        siren = a.Adresse.left(9);
        complement = i >= 0 ? a.Adresse.mid(i + 1) : QString();
    }
    FChSiren = Champ(f, "ChSiren", 290, 14, 250, Traduire("SIREN"), 9, siren);
    FChSiren->SetIndication(Traduire("Neuf chiffres"));
    FChComplement = Champ(f, "ChComplement", 20, 98, 520, QString(), 125, complement);
    // An empty scheme is shown as 0225, the same default that Ecrire applies if the field is
    // cleared.
    FChSchema = Champ(f, "ChSchema", 20, 182, 140, Traduire("Schéma"), 4,
                      Rogner(a.Schema).isEmpty() ? QStringLiteral("0225") : Rogner(a.Schema));
    FChSchema->SetMessage(Traduire("0225 : l'annuaire français"));
    FChLibelle = Champ(f, "ChLibelle", 180, 182, 360, Traduire("Libellé"), 60, a.Libelle);
    FChLibelle->SetIndication(Traduire("Facultatif : Comptabilité, Atelier de Lyon…"));
    FEtiApercu = AjouterEtiquette(f, QString(), 20, 276, 520, TxRoleTexte::rtFaible);
    FEtiApercu->setObjectName(QStringLiteral("EtiApercu"));
    FEtiApercu->SetMultiligne(true);
    FEtiApercu->resize(FEtiApercu->width(), Echelle(60, PixelsParPouce(f)));
    // Hooked up only now, since TypeChange and MajApercu use both address fields and the preview
    // label, which must all exist.
    FLsType->OnChange = [this](QObject*) { TypeChange(); };
    for (TZov_Champ* c : {FChSiren, FChComplement})
        c->OnChange = [this](QObject*) { MajApercu(); };
    AjouterBouton(f, Traduire("Annuler"), 310, 356, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    ToucheEnregistrer(AjouterBouton(f, Traduire("Valider"), 430, 356, 110, TxGenreBouton::gbPrimaire))->SetModalResult(mrOk);
    FForm->SetTag(mrOk);
    // The cursor goes to the first field still to be filled: the SIREN if empty, else the second
    // field, else the label when the type disables the second.
    FForm->OnMontre = [this] {
        if (FChSiren->isEnabled() && Rogner(FChSiren->Texte()).isEmpty())
            FChSiren->Focaliser();
        else if (FChComplement->isEnabled())
            FChComplement->Focaliser();
        else
            FChLibelle->Focaliser();
    };
    // Sets titles, enabled fields and preview for the initial type, which the handlers would do
    // only after a change.
    TypeChange();
}

// The form's handlers capture this object, so the form must not outlive it.
TxPiloteAdresseFe::~TxPiloteAdresseFe() { delete FForm; }

void TxPiloteAdresseFe::TypeChange()
{
    const QString type = FLsType->Valeur();
    const bool autre = type == QLatin1String("AUTRE");
    // A free address is typed whole in the second field, so the SIREN field is closed; a plain
    // SIREN needs no second field. The text of a closed field is kept, so returning to the former
    // type finds it again.
    FChSiren->setEnabled(!autre);
    FChComplement->setEnabled(type != QLatin1String("SIREN"));
    // Accepter clears the help text as well: first, then the help of the type.
    FChComplement->Accepter();
    FChSiren->Accepter();
    if (type == QLatin1String("SIRET")) {
        FChComplement->SetTitre(Traduire("SIRET de l'établissement"));
        FChComplement->SetIndication(Traduire("Quatorze chiffres"));
        FChComplement->SetMessage(Traduire("L'adresse s'écrit SIREN_SIRET"));
    } else if (type == QLatin1String("SUFFIXE")) {
        FChComplement->SetTitre(Traduire("Suffixe du service"));
        FChComplement->SetIndication(Traduire("Lettres, chiffres, « - » et « . »"));
        FChComplement->SetMessage(Traduire("L'adresse s'écrit SIREN_suffixe"));
    } else if (autre) {
        FChComplement->SetTitre(Traduire("Adresse"));
        FChComplement->SetIndication(Traduire("L'adresse entière, telle que le client la donne"));
        FChComplement->SetMessage(Traduire("Elle commence par le SIREN du client"));
    } else {
        FChComplement->SetTitre(Traduire("Complément (sans objet)"));
        FChComplement->SetIndication(QString());
        FChComplement->SetMessage(Traduire("L'adresse est le SIREN lui-même"));
    }
    // The same field texts compose another address under another type, so the preview is rebuilt.
    MajApercu();
}

// A field the type does not use is passed as empty. If a suffix was typed and the type then set
// back to SIREN, the suffix stays in its closed field but does not enter the address.
QString TxPiloteAdresseFe::Adresse() const
{
    const QString type = FLsType->Valeur();
    return TxAdressesFe::Composer(type, type == QLatin1String("AUTRE") ? QString() : Rogner(FChSiren->Texte()),
                                  type == QLatin1String("SIREN") ? QString() : Rogner(FChComplement->Texte()));
}

void TxPiloteAdresseFe::MajApercu()
{
    const QString adresse = Rogner(Adresse());
    if (adresse.isEmpty()) {
        FEtiApercu->SetTexte(Traduire("L'adresse apparaîtra ici au fil de la saisie."));
        return;
    }
    TxAdresseFe a;
    a.Adresse = adresse;
    // The type is taken from the composed text, as Ecrire does, so the preview describes the
    // address as it would be stored.
    a.TypeAdresse = TxAdressesFe::TypeDe(adresse);
    QString t = Format(Traduire("Adresse : %s"), {a.EnClair()});
    // The rule's message shows while typing, but nothing is blocked until the dialog is validated.
    const QString erreur = TxAdressesFe::ErreurAdresse(adresse, FSirenClient);
    if (!erreur.isEmpty())
        t += QStringLiteral("\n") + erreur;
    FEtiApercu->SetTexte(t);
}

// Overwrites only the four typed values; the identifier, customer and other data already in the
// record stay. The stored type comes from the composed address, not from the choice in the list.
void TxPiloteAdresseFe::Ecrire(TxAdresseFe& a) const
{
    a.Adresse = Rogner(Adresse());
    a.TypeAdresse = TxAdressesFe::TypeDe(a.Adresse);
    a.Schema = Rogner(FChSchema->Texte());
    if (a.Schema.isEmpty())
        a.Schema = QStringLiteral("0225");
    a.Libelle = Rogner(FChLibelle->Texte());
}

// Shows the dialog again until the address is saved or the user cancels. The callback does the
// saving and returns an error text, empty on success; without a callback, passing the rules is
// enough. The caller's address changes only on a true return.
bool TxPiloteAdresseFe::Executer(TxAdresseFe& adresse, const std::function<QString(TxAdresseFe&)>& enregistrer)
{
    for (;;) {
        if (MontrerModal(FForm) != mrOk)
            return false;
        // Work on a copy, so a refused try followed by Cancel leaves the caller's record intact.
        TxAdresseFe a = adresse;
        Ecrire(a);
        // The rule's message under the field that breaks it.
        QString erreur = TxAdressesFe::ErreurAdresse(a.Adresse, FSirenClient);
        if (erreur.isEmpty() && enregistrer)
            erreur = enregistrer(a);
        if (erreur.isEmpty()) {
            adresse = a;
            return true;
        }
        // Chooses the field to blame. The SIREN field gets the message if its text is not nine
        // characters long or the address does not start with the customer's SIREN, and also when
        // the second field is closed. With a correct SIREN and a faulty SIRET, the second field
        // gets it.
        const bool surSiren = FChSiren->isEnabled() && (Rogner(FChSiren->Texte()).size() != 9 || !a.Adresse.startsWith(FSirenClient));
        TZov_Champ* champ = surSiren || !FChComplement->isEnabled() ? FChSiren : FChComplement;
        champ->Refuser(erreur);
        champ->Focaliser();
    }
}

// ----- Choice of the default -------------------------------------------------------------

TxPiloteDefautAnnuaire::TxPiloteDefautAnnuaire(const QVector<TxAdresseFe>& actives)
{
    FForm = CreerFenetreDialogue(Traduire("Adresse par défaut"), 520, 170 + Mesures().HauteurBouton + 16);
    QWidget* f = FForm;
    auto* e = AjouterEtiquette(f, Traduire("L'annuaire donne plusieurs adresses actives. Laquelle reçoit les factures électroniques du client ?"),
                               20, 14, 480, TxRoleTexte::rtCorps);
    e->setObjectName(QStringLiteral("EtiQuestion"));
    e->SetMultiligne(true);
    e->resize(e->width(), Echelle(44, PixelsParPouce(f)));
    FLsDefaut = xPlacer(new TZov_ListeDeroulante, f, 20, 70, 480, 72);
    FLsDefaut->setObjectName(QStringLiteral("LsDefaut"));
    FLsDefaut->SetTitre(Traduire("Adresse par défaut"));
    FLsDefaut->SetAvecCode(false);
    FLsDefaut->SetAvecVide(false);
    // The address itself is the code, so the value read back in Executer can be handed on as the
    // default without a lookup.
    for (const TxAdresseFe& a : actives)
        FLsDefaut->Ajouter(a.Adresse, a.EnClair());
    // The list has no blank entry, so the first address is preselected and validating at once
    // gives a usable answer.
    if (!actives.isEmpty())
        FLsDefaut->ChoisirCode(actives.first().Adresse);
    AjouterBouton(f, Traduire("Annuler"), 270, 170, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    ToucheEnregistrer(AjouterBouton(f, Traduire("Valider"), 390, 170, 110, TxGenreBouton::gbPrimaire))->SetModalResult(mrOk);
    FForm->SetTag(mrOk);
    FForm->OnMontre = [this] { FLsDefaut->Focaliser(); };
}

TxPiloteDefautAnnuaire::~TxPiloteDefautAnnuaire() { delete FForm; }

// Cancelling leaves the caller's string unchanged. An empty choice also returns false, so true
// means that an address was chosen.
bool TxPiloteDefautAnnuaire::Executer(QString& defaut)
{
    if (MontrerModal(FForm) != mrOk)
        return false;
    defaut = FLsDefaut->Valeur();
    return !defaut.isEmpty();
}

// ----- Page -------------------------------------------------------------------------

TxPageAdressesFe::TxPageAdressesFe(QObject* proprietaire, QWidget* p, TxHoteAdressesFe hote)
    : QObject(proprietaire), FHote(std::move(hote))
{
    FEtiCompteur = xPlacer(new TZov_Etiquette, p, 20, 16, 200, 20);
    FEtiCompteur->setObjectName(QStringLiteral("CompteurAdressesFe"));
    FEtiCompteur->SetRole(TxRoleTexte::rtSurtitre);
    FBtVerifier = Bouton(p, "VerifierAdressesFe", Traduire("Vérifier"), 780, 10, 100, TxGenreBouton::gbSecondaire, GlypheCoche);
    FBtVerifier->setToolTip(Traduire("Comparer les adresses du client à l'annuaire"));
    FBtVerifier->OnClick = [this](QObject*) { Verifier(); };
    FBtAnnuaire = Bouton(p, "LireAnnuaireFe", Traduire("Lire l'annuaire"), 630, 10, 140, TxGenreBouton::gbSecondaire, GlypheLoupe);
    FBtAnnuaire->setToolTip(Traduire("Reprendre les adresses que l'annuaire donne pour le SIREN du client"));
    FBtAnnuaire->OnClick = [this](QObject*) { LireAnnuaire(); };
    FBtDefaut = Bouton(p, "DefautAdresseFe", Traduire("Par défaut"), 510, 10, 110, TxGenreBouton::gbSecondaire, GlypheCaseCochee);
    FBtDefaut->setToolTip(Traduire("L'adresse où la plateforme remet les factures électroniques du client"));
    FBtDefaut->OnClick = [this](QObject*) { PoserParDefaut(); };
    FBtSupprimer = Bouton(p, "SupprimerAdresseFe", Traduire("Supprimer"), 390, 10, 110, TxGenreBouton::gbSecondaire, GlypheSupprimer);
    FBtSupprimer->OnClick = [this](QObject*) { Supprimer(); };
    FBtAjouter = Bouton(p, "AjouterAdresseFe", Traduire("Ajouter…"), 270, 10, 110, TxGenreBouton::gbSecondaire, GlypheAjouter);
    FBtAjouter->OnClick = [this](QObject*) { Ajouter(); };
    const QStringList titres = TitresColonnes();
    // The list starts at 20 and its delegate indents the text by 10, hence 30. Stepping by the
    // same widths as the delegate keeps each title above its column.
    int x = 30;
    for (int n = 0; n < NbColonnes; ++n) {
        auto* e = xPlacer(new TZov_Etiquette, p, x, 52, LargeursColonnes[n] - 8, 20);
        e->setObjectName(QStringLiteral("EnteteAdressesFe%1").arg(n));
        e->SetRole(TxRoleTexte::rtFaible);
        e->SetTexte(titres[n]);
        FEntetes << e;
        x += LargeursColonnes[n];
    }
    FListe = xPlacer(new TZov_Liste, p, 20, 74, 860, 236);
    FListe->setObjectName(QStringLiteral("AdressesFe"));
    FListe->setFrameShape(QFrame::Box);
    FListe->setUniformItemSizes(true);
    // The delegate reads FAdresses directly, so after any change of the vector the list must be
    // refilled, as Relire does.
    FListe->setItemDelegate(new TxDessinAdressesFe(FAdresses, FListe));
    FGardeListe = FListe;
    // The buttons for deleting and for setting the default depend on the selected row, so every
    // change of row refreshes them.
    connect(FListe, &QListWidget::currentRowChanged, this, [this](int) { MajEtat(); });
    FEtiAide = xPlacer(new TZov_Etiquette, p, 20, 320, 860, 60);
    FEtiAide->setObjectName(QStringLiteral("AideAdressesFe"));
    FEtiAide->SetRole(TxRoleTexte::rtFaible);
    FEtiAide->SetMultiligne(true);
    MajEtat();
}

TxPageAdressesFe::~TxPageAdressesFe()
{
    // The list may outlive the page: its rows must not paint from it.
    if (FGardeListe) {
        // Disconnected before clearing, otherwise the change of current row would call MajEtat on
        // a page being destroyed.
        FGardeListe->disconnect(this);
        FListe->clear();
    }
}

// Gives -1 when no row is selected or when the row has no address behind it, so a result of 0 or
// more can index FAdresses directly.
int TxPageAdressesFe::Courante() const
{
    const int r = FListe->currentRow();
    return r >= 0 && r < FAdresses.size() ? r : -1;
}

void TxPageAdressesFe::Choisir(int ligne) { FListe->setCurrentRow(ligne); }

void TxPageAdressesFe::Remplir(int32_t idClient)
{
    // Zero stands for a customer not saved yet; negative values are brought to it, so that two
    // unsaved forms compare equal.
    const int32_t id = idClient > 0 ? idClient : 0;
    // Offered once per customer, not again after each save.
    if (id != FIdClient)
        FProposee = false;
    FIdClient = id;
    // The rows are read again even for the same customer, since a save may have changed them.
    Relire();
}

void TxPageAdressesFe::Relire(const QString& choisie)
{
    // The selection is remembered by its address and not by its row, because the order may differ
    // after the reload. It must be taken before the vector is emptied.
    const QString avant = choisie.isEmpty() && Courante() >= 0 ? FAdresses[Courante()].Adresse : choisie;
    FAdresses.clear();
    if (FIdClient > 0) {
        try {
            FAdresses = TxAdressesFe::Lire(FIdClient);
        } catch (const std::exception& e) {
            FEtiAide->SetTexte(TexteException(e));
        }
    }
    // Clearing and filling would otherwise fire the row handler while the list is only partly
    // filled. As signals are blocked, MajEtat is called by hand at the end.
    const QSignalBlocker bloque(FListe);
    FListe->clear();
    // Falls back to the first row if the remembered address is gone, and to no selection if the
    // list is empty.
    int ligne = FAdresses.isEmpty() ? -1 : 0;
    for (int i = 0; i < FAdresses.size(); ++i) {
        FListe->addItem(FAdresses[i].EnClair());
        if (!avant.isEmpty() && FAdresses[i].Adresse == avant)
            ligne = i;
    }
    FListe->setCurrentRow(ligne);
    MajEtat();
}

// Recomputes the counter, buttons and help from the present state alone, so it can be called at
// any time, also when only the host's answers have changed.
void TxPageAdressesFe::MajEtat()
{
    const int n = int(FAdresses.size());
    FEtiCompteur->SetTexte(n == 0 ? Traduire("Aucune adresse")
                                  : Format(TraduirePluriel(QStringLiteral("%d adresse"), QStringLiteral("%d adresses"), n), {n}));
    // The host's callbacks are optional; without Consultation the page is taken as editable.
    const bool ecriture = FIdClient > 0 && !(FHote.Consultation && FHote.Consultation());
    const int i = Courante();
    FBtAjouter->setEnabled(ecriture);
    FBtAnnuaire->setEnabled(ecriture);
    // Checking needs at least one address, whereas adding one and reading the directory also work
    // on an empty list.
    FBtVerifier->setEnabled(ecriture && n > 0);
    FBtSupprimer->setEnabled(ecriture && i >= 0);
    FBtDefaut->setEnabled(ecriture && i >= 0 && !FAdresses[i].ParDefaut);
    QString aide;
    // The first case that applies wins, from the most blocking to the normal one. An unsaved form
    // has no addresses either, but must be told to save and not to add one.
    if (FIdClient <= 0)
        aide = Traduire("Enregistrez d'abord la fiche : ses adresses de facturation électronique s'y rattachent.");
    else if (FHote.Particulier && FHote.Particulier())
        aide = Traduire("Vente à un particulier : elle relève de l'e-reporting, pas de la facture électronique.");
    else if (n == 0)
        aide = Traduire("Aucune adresse : « Ajouter… » en saisit une, « Lire l'annuaire » reprend celles que l'annuaire donne "
                        "pour le SIREN du client (en-tête de la fiche).");
    else if (std::none_of(FAdresses.begin(), FAdresses.end(), [](const TxAdresseFe& a) { return a.ParDefaut; }))
        aide = Traduire("Aucune adresse n'est par défaut : choisissez celle qui reçoit les factures électroniques (« Par défaut »).");
    else
        aide = Traduire("L'adresse par défaut, en gras, est celle où la plateforme remet les factures électroniques du client.");
    FEtiAide->SetTexte(aide);
}

// Common gate of the user actions: gives the customer's id and stored SIREN, or false when the
// action must stop. It shows its own message where one is due, so callers just return. It may
// throw, so it is called inside their try blocks.
bool TxPageAdressesFe::ClientPret(int32_t& id, QString& siren, bool sirenExige)
{
    id = FIdClient;
    if (id <= 0 || (FHote.Consultation && FHote.Consultation()))
        return false;
    siren = TxAdressesFe::SirenDuClient(id);
    // The rules and the directory read the stored SIREN: one typed since the
    // form opened is saved first.
    const QString saisi = FHote.SirenEnTete ? FHote.SirenEnTete() : siren;
    if (saisi != siren) {
        Alerter(TraduirePhrase("Le SIREN de l'en-tête n'est pas encore enregistré : enregistrez d'abord la fiche."));
        return false;
    }
    if (sirenExige && siren.isEmpty()) {
        // The directory's own message.
        try {
            // Called for the exception it raises on an empty SIREN; its result is not used, and
            // the action stops either way.
            TxAdressesFe::LireAnnuaire(siren);
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::L(Traduire("annuaire"))));
        }
        return false;
    }
    return true;
}

// The SIREN is not required here, since no directory is read.
void TxPageAdressesFe::Ajouter()
{
    int32_t id = 0;
    QString siren;
    try {
        if (!ClientPret(id, siren, false))
            return;
        TxAdresseFe a;
        a.IdTiers = id;
        TxPiloteAdresseFe pilote(a, siren, Traduire("Nouvelle adresse de facturation électronique"));
        // A failed save is turned into text, so the dialog stays open with what was typed and
        // shows the reason. An exception let through would close it and lose the entry.
        const bool ok = pilote.Executer(a, [](TxAdresseFe& r) -> QString {
            try {
                TxAdressesFe::Enregistrer(r);
            } catch (const std::exception& e) {
                return TexteException(e);
            }
            return QString();
        });
        // Reloads with the new address selected, wherever the order puts it.
        if (ok)
            Relire(a.Adresse);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'ajout"), TxObjet::L(Traduire("adresse de facturation électronique"))));
    }
}

void TxPageAdressesFe::Supprimer()
{
    // The row is taken before any message can appear, and nothing happens without a selection.
    const int i = Courante();
    int32_t id = 0;
    QString siren;
    if (i < 0)
        return;
    try {
        if (!ClientPret(id, siren, false))
            return;
        // A copy, so the address confirmed by the user is the one deleted, even if the vector were
        // refilled while the question is open.
        const TxAdresseFe a = FAdresses[i];
        if (!Confirmer(Format(Traduire("Retirer l'adresse de facturation électronique %s ?"), {a.EnClair()}), QString(),
                       TxGenreBouton::gbDanger))
            return;
        TxAdressesFe::Supprimer(a.Id);
        Relire();
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le retrait"), TxObjet::L(Traduire("adresse de facturation électronique"))));
    }
}

void TxPageAdressesFe::PoserParDefaut()
{
    const int i = Courante();
    int32_t id = 0;
    QString siren;
    if (i < 0)
        return;
    try {
        if (!ClientPret(id, siren, false))
            return;
        // Kept so that the same address is selected after the reload, whatever its new row.
        const QString adresse = FAdresses[i].Adresse;
        TxAdressesFe::PoserParDefaut(FAdresses[i].Id);
        Relire(adresse);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("Le choix"), TxObjet::L(Traduire("adresse par défaut"))));
    }
}

// Reads the directory, sorts its lines into taken, ignored and refused, asks for a default if
// needed, then stores all taken lines in one call. Cancelling the choice of the default stops
// before that call, so nothing is written.
void TxPageAdressesFe::LireAnnuaire()
{
    int32_t id = 0;
    QString siren;
    try {
        if (!ClientPret(id, siren, true))
            return;
        // The network first, outside any transaction.
        QVector<TxAdresseFe> lignes;
        {
            // The inner block ends the wait cursor before any dialog can open.
            TxSablier sablier;
            lignes = TxAdressesFe::LireAnnuaire(siren);
        }
        // Active lines come in; an inactive one only updates the address
        // already stored under it. A line that breaks the rules of a typed
        // address is listed with its reason, never taken.
        QVector<TxAdresseFe> prises, actives;
        QStringList refusees;
        for (const TxAdresseFe& l : lignes) {
            // Known means already in the rows on screen, by exact address.
            const bool connue = std::any_of(FAdresses.begin(), FAdresses.end(), [&](const TxAdresseFe& a) { return a.Adresse == l.Adresse; });
            if (!l.Refus.isEmpty()) {
                // A refused line is reported only if it matters to the user: active, or already
                // stored. Refused lines that are inactive and unknown are dropped without a word.
                if (l.Etat == TxEtatAnnuaire::eaActive || connue)
                    refusees << TxAdressesFe::LigneRefusee(l);
                continue;
            }
            // If the directory gives A active, B inactive but stored, and C inactive and unknown,
            // then prises holds A and B, actives holds A, and C is left out. The second list
            // serves only to choose a default.
            if (l.Etat == TxEtatAnnuaire::eaActive) {
                prises << l;
                actives << l;
            } else if (connue) {
                prises << l;
            }
        }
        // Appended to either closing message. Its presence also turns the information into an
        // alert, so refused lines are not overlooked.
        const QString nonReprises =
            refusees.isEmpty() ? QString()
                               : QStringLiteral("\r\n\r\n")
                                     + TraduirePluriel(QStringLiteral("Ligne de l'annuaire non reprise :"),
                                                       QStringLiteral("Lignes de l'annuaire non reprises :"),
                                                       int(refusees.size()))
                                     + QStringLiteral("\r\n") + refusees.join(QStringLiteral("\r\n"));
        // Even with no active address, stored ones the directory reports as inactive still have
        // their state updated, with no default proposed.
        if (actives.isEmpty()) {
            if (!prises.isEmpty())
                TxAdressesFe::Integrer(id, prises, QString());
            Relire();
            const QString t = Format(Traduire("L'annuaire ne donne aucune adresse active pour le SIREN %s."), {siren}) + nonReprises;
            if (refusees.isEmpty())
                Informer(TxPhrase::DuProgramme(t));
            else
                Alerter(TxPhrase::DuProgramme(t));
            return;
        }
        QString defaut;
        // The question is put only when the customer has no default and several addresses could be
        // it. Otherwise defaut stays empty, and an existing default is not questioned.
        const bool aUnDefaut = std::any_of(FAdresses.begin(), FAdresses.end(), [](const TxAdresseFe& a) { return a.ParDefaut; });
        if (!aUnDefaut && actives.size() > 1) {
            TxPiloteDefautAnnuaire choix(actives);
            if (!choix.Executer(defaut))
                return;
        }
        const int ajoutees = TxAdressesFe::Integrer(id, prises, defaut);
        // With an empty defaut, Relire keeps the row that was selected before.
        Relire(defaut);
        const QString t = (ajoutees == 0 ? Traduire("L'annuaire ne donne aucune nouvelle adresse : celles du client sont à jour.")
                                         : Format(TraduirePluriel(QStringLiteral("%d adresse reprise de l'annuaire."),
                                                                  QStringLiteral("%d adresses reprises de l'annuaire."), ajoutees),
                                                  {ajoutees}))
                          + nonReprises;
        if (refusees.isEmpty())
            Informer(TxPhrase::DuProgramme(t));
        else
            Alerter(TxPhrase::DuProgramme(t));
    } catch (const std::exception& e) {
        // The failure may come after part of the work, so the list is reloaded to show what is
        // really stored before the message appears.
        Relire();
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::L(Traduire("annuaire"))));
    }
}

// The comparison is done by TxAdressesFe::Verifier, which returns how many addresses are no longer
// active; the page only reloads and reports.
void TxPageAdressesFe::Verifier()
{
    int32_t id = 0;
    QString siren;
    try {
        if (!ClientPret(id, siren, true))
            return;
        int inactives = 0;
        {
            TxSablier sablier;
            inactives = TxAdressesFe::Verifier(id);
        }
        // Reloaded before the message, so the Active column that the message points to is already
        // up to date.
        Relire();
        if (inactives == 0)
            Informer(TraduirePhrase("Les adresses du client sont toutes actives dans l'annuaire."));
        else
            Alerter(Format(TraduirePluriel(QStringLiteral("%d adresse n'est plus active dans l'annuaire (« Non » dans la colonne Active) : "
                                                          "choisissez-en une autre par défaut, ou retirez-la."),
                                           QStringLiteral("%d adresses ne sont plus actives dans l'annuaire (« Non » dans la colonne "
                                                          "Active) : choisissez-en une autre par défaut, ou retirez-les."),
                                           inactives),
                           {inactives}));
    } catch (const std::exception& e) {
        Relire();
        MontrerException(e, {}, EchecDe(Traduire("La vérification"), TxObjet::Les(Traduire("adresses"))));
    }
}

// Offers to read the directory for a customer without addresses. It stays silent for an unsaved
// customer, a private individual, a form open for reading only, or when the offer was already
// made.
void TxPageAdressesFe::ProposerAnnuaire()
{
    // The host's answers may have changed since the last refresh, for instance if the customer
    // became a private individual, so the buttons and help are brought up to date even when no
    // offer follows.
    MajEtat();
    if (FProposee || FIdClient <= 0 || !FAdresses.isEmpty() || (FHote.Consultation && FHote.Consultation())
        || (FHote.Particulier && FHote.Particulier()))
        return;
    // Set before the question, so that a refusal or a failure is not followed by the same offer;
    // Remplir clears it when another customer is loaded.
    FProposee = true;
    try {
        const QString siren = TxAdressesFe::SirenDuClient(FIdClient);
        // Without a stored SIREN, or with a platform that is not reached through an API, there is
        // nothing to look up, so no question is asked.
        if (siren.isEmpty() || !TxPlateformes::Lire().EstApi())
            return;
        // LireAnnuaire goes through ClientPret again, so an unsaved SIREN in the header is still
        // caught after a yes.
        if (Confirmer(Format(Traduire("Le client n'a pas encore d'adresse de facturation électronique. Lire l'annuaire pour son SIREN %s ?"),
                             {siren}), {}, TxGenreBouton::gbPrimaire))
            LireAnnuaire();
    } catch (const std::exception&) {
        // The offer never keeps the user from the form.
    }
}

} // namespace zov
