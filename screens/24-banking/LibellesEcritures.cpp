// "Libellés des écritures": the nine entry templates and the additions of
// each group, a live example per group, a list that inserts a field where
// the caret stood, and the return to the factory templates.
#include "core/Types.h"
#include "screens/24-banking/Comptabilite.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Fiche.h"

#include <QDate>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>

#include <memory>

namespace zov {

namespace {

// Name of the dynamic property, set on the inner line edit, that remembers where the caret stood.
// It is needed because opening the insertion list takes the focus away from the field.
const char* const ProprieteCaret = "caret";

// A field never entered has no such property yet; toInt() then gives 0, the start of the text.
int Caret(TZov_Champ* c) { return c->Edit()->property(ProprieteCaret).toInt(); }
void SetCaret(TZov_Champ* c, int v) { c->Edit()->setProperty(ProprieteCaret, v); }

// Each template field keeps room under its box for the warning on names
// that are no fields.
constexpr int Pas = 72;
constexpr int HauteurChamp = 72;

// Height taken by the taller of the two columns. The left one is fixed at 40 + 3 * 72 + 55 = 311,
// which assumes three entry kinds per group plus the list. The right one grows with the additions:
// five of them give 40 + 4 * 72 + 72 = 400, and 400 is returned.
int HauteurGroupe(TxGroupeEcritures g)
{
    const int liste = 40 + 3 * Pas + 55;
    const int ajouts = 40 + (int(TxComptabilite::LignesDuGroupe(g).size()) - 1) * Pas + HauteurChamp;
    return std::max(liste, ajouts);
}

// The lines shown in a group's example, fewer than the dialog has fields for. MajApercu can add a
// cut version under each, so three lines may become six rows in the preview label; a longer list
// here needs a taller label.
QVector<TxSorteLigne> LignesApercu(TxGroupeEcritures g)
{
    if (g == lgTresorerie)
        return {llTiers, llBanque};
    return {llTiers, llTva, llProduit};
}

// The supplier's payment is left out although its third party is a supplier: it belongs to the
// treasury group, and xValeursExemple adds it where the third party matters.
bool Achat(TxSorteEcriture s) { return s == leFactureFou || s == leAvoirFou || s == leAcompteFou; }

} // namespace

QString xLibelleSorte(TxSorteEcriture sorte)
{
    // Indexed directly by the enum value, so the order must follow TxSorteEcriture. A new kind
    // needs its text here and its sample number in xValeursExemple, at the same position.
    static const char* const libelles[] = {"Facture",
                                           "Avoir",
                                           "Facture d'acompte",
                                           "Facture du fournisseur",
                                           "Avoir du fournisseur",
                                           "Acompte du fournisseur",
                                           "Règlement d'un client",
                                           "Remise de chèques",
                                           "Règlement d'un fournisseur"};
    return Traduire(QString::fromUtf8(libelles[sorte]));
}

QString xLibelleSorteLigne(TxGroupeEcritures groupe, TxSorteLigne ligne)
{
    // Without a default case, a compiler can warn when a new line kind has no text. The empty
    // string below is reached only by a value outside the cases.
    switch (ligne) {
    case llTiers:
        return groupe == lgVentes   ? Traduire("Ligne du client")
               : groupe == lgAchats ? Traduire("Ligne du fournisseur")
                                    : Traduire("Ligne du client ou du fournisseur");
    case llTva: return Traduire("Ligne de TVA");
    case llProduit: return groupe == lgAchats ? Traduire("Ligne d'achat (classe 6)") : Traduire("Ligne de vente (classe 7)");
    case llFrais: return Traduire("Port, frais et escompte");
    case llAcompte: return Traduire("Compte d'acompte (acompte facturé ou déduit)");
    case llBanque: return Traduire("Ligne de banque (ou chèques à encaisser)");
    case llEcart: return Traduire("Écart de règlement");
    }
    return {};
}

// Made-up values that let the preview run without a real entry. They are laid down in layers:
// first a purchase or a sale, then the treasury changes on top, and last the account, which
// depends on the line. A value not set here stays empty in the example.
TxValeursLibelle xValeursExemple(TxSorteEcriture sorte, TxSorteLigne ligne)
{
    static const char* const numeros[] = {"FAC-00000125", "AVO-00000012", "ACO-00000034", "FFO-00000042", "AFO-00000007",
                                          "CFO-00000003", "REG-000031",   "RC-000007",    "RGF-000012"};
    TxValeursLibelle v;
    v.DateEcriture = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    v.Numero = QString::fromLatin1(numeros[sorte]);
    const bool achat = Achat(sorte);
    // Two different questions: achat picks the purchase accounts and VAT, tiersAchat the 401
    // prefix of the third party. A supplier's payment answers no to the first and yes to the
    // second.
    const bool tiersAchat = achat || sorte == leReglementFou;
    if (achat) {
        v.CodeTiers = QStringLiteral("BOISCIE");
        v.NomTiers = QStringLiteral("Rove de Rudedodev");
        v.Reference = QStringLiteral("F2026-118");
        v.Journal = QStringLiteral("AC");
    } else {
        v.CodeTiers = QStringLiteral("VOLDAN");
        v.NomTiers = QStringLiteral("Menuiserie Voldan SARL");
        v.Reference = QStringLiteral("CDE 4512");
        v.Journal = QStringLiteral("VE");
    }
    // Overwrites what the sale branch has just set, since no treasury kind counts as a purchase.
    // The supplier's payment therefore arrives here with the customer's code and name and needs
    // them replaced.
    if (TxComptabilite::GroupeDe(sorte) == lgTresorerie) {
        v.Journal = QStringLiteral("BQ");
        v.Moyen = QStringLiteral("CHQ");
        v.Reference = QStringLiteral("1234567");
        v.NbCheques = QStringLiteral("3");
        v.Facture = QStringLiteral("FAC-00000125");
        if (sorte == leReglementFou) {
            v.CodeTiers = QStringLiteral("BOISCIE");
            v.NomTiers = QStringLiteral("Rove de Rudedodev");
            v.Facture = QStringLiteral("FFO-00000042");
        }
        // A cheque deposit groups payments of several customers, so its bank line has no single
        // third party, reference or invoice. The deposit number and the count of cheques remain.
        if (sorte == leRemise && ligne != llTiers) {
            v.CodeTiers.clear();
            v.NomTiers.clear();
            v.Reference.clear();
            v.Facture.clear();
        }
    }
    // Must come after the blocks above, because the third party's account is built from the final
    // CodeTiers: a supplier's payment gives 401BOISCIE, a customer invoice 411VOLDAN.
    switch (ligne) {
    case llTiers:
        v.Compte = (tiersAchat ? QStringLiteral("401") : QStringLiteral("411")) + v.CodeTiers;
        v.LibelleCompte = v.NomTiers;
        break;
    case llTva:
        v.Taux = QStringLiteral("20");
        v.Compte = achat ? QStringLiteral("445660") : QStringLiteral("445710");
        v.LibelleCompte = (achat ? Traduire("TVA déductible") : Traduire("TVA collectée")) + QStringLiteral(" 20 %");
        break;
    case llProduit:
        v.Taux = QStringLiteral("20");
        v.Compte = achat ? QStringLiteral("607000") : QStringLiteral("706000");
        v.LibelleCompte = achat ? Traduire("Achats") : Traduire("Ventes");
        break;
    case llBanque:
        v.Compte = QStringLiteral("512000");
        v.LibelleCompte = Traduire("Banque");
        break;
    default: break;
    }
    return v;
}

TxDialogueLibelles::TxDialogueLibelles() = default;

// The fields, lists and labels sit in the window's widget tree and are destroyed with it, so the
// pointers kept to them are dead from here on.
TxDialogueLibelles::~TxDialogueLibelles() { delete FForm; }

// Decodes the tag given in Construire: 100 + kind for the start of an entry, 200 + 10 * group +
// line for an addition. Tag 212 gives (212 - 200) / 10 = group 1, tag 102 the group of kind 2. A
// null or untagged field falls back to the group of kind 0. The scheme holds while line values
// stay below 10.
TxGroupeEcritures TxDialogueLibelles::GroupeDuChamp(TZov_Champ* champ) const
{
    const int tag = champ ? champ->property("tag").toInt() : 0;
    if (tag >= 200)
        return TxGroupeEcritures((tag - 200) / 10);
    return TxComptabilite::GroupeDe(TxSorteEcriture(tag >= 100 ? tag - 100 : 0));
}

void TxDialogueLibelles::Construire()
{
    // The three pages share one window, sized for the tallest group so that the buttons do not
    // move between tabs.
    int h = 0;
    for (int g = 0; g < NbGroupesEcritures; ++g)
        h = std::max(h, HauteurGroupe(TxGroupeEcritures(g)));
    // The sections end at 62 + h + 194 = h + 256, which leaves 12 above the buttons. With h = 400
    // the buttons are at 668 and the window is 716 high.
    const int yBoutons = h + 268;
    FForm = CreerFenetreDialogue(Traduire("Libellés des écritures"), 880, yBoutons + 32 + 16);
    QWidget* c = FForm;
    AjouterEtiquette(c,
                     Traduire("Le libellé d'une ligne d'écriture : le début de son écriture, puis ce qui s'ajoute selon la "
                              "ligne. Les champs entre crochets prennent leur valeur au transfert ; un début laissé vide "
                              "reprend celui d'origine."),
                     20, 12, 840, TxRoleTexte::rtFaible)
        ->SetMultiligne(true);
    FSections = xPlacer(new TZov_Sections, c, 0, 62, 880, h + 194);
    FSections->setObjectName(QStringLiteral("Sections"));
    const QVector<TxChampLibelle> champs = TxComptabilite::ChampsLibelle();
    // In the order of TxGroupeEcritures. Onglet and Inserer repeat these keys to open a tab and to
    // recognise the active one, so the three tables must change together.
    static const char* const cles[] = {"VENTES", "ACHATS", "TRESORERIE"};
    static const char* const noms[] = {"Ventes", "Achats", "Trésorerie"};
    static const int glyphes[] = {59327, 59398, 59429};
    for (int gi = 0; gi < NbGroupesEcritures; ++gi) {
        const auto g = TxGroupeEcritures(gi);
        QWidget* page = nullptr;
        FSections->Ajouter(QString::fromLatin1(cles[gi]), Traduire(QString::fromUtf8(noms[gi])),
                           PageDefilee(FForm, 860, h + 160, Qt::ScrollBarAsNeeded, page), glyphes[gi]);
        AjouterEtiquette(page, Traduire("Le début de l'écriture"), 20, 8, 400, TxRoleTexte::rtTitre);
        AjouterEtiquette(page, Traduire("Ce qui s'ajoute, selon la ligne"), 460, 8, 400, TxRoleTexte::rtTitre);
        // Builds one template field on the current page. The event filter goes on the inner line
        // edit because that is the widget receiving focus, keys and clicks; the tag tells the
        // handlers which template the field holds.
        auto champ = [this, page](int x, int y, const QString& titre, int tag) {
            auto* ch = xPlacer(new TZov_Champ, page, x, y, 400, HauteurChamp);
            ch->SetTitre(titre);
            ch->SetLongueurMax(TxComptabilite::LongueurLibelleMax);
            ch->setProperty("tag", tag);
            ch->setObjectName(QStringLiteral("Libelle%1").arg(tag));
            ch->Edit()->installEventFilter(this);
            ch->OnChange = [this, ch](QObject*) { Change(ch); };
            return ch;
        };
        int y = 40;
        // FDebuts is indexed by kind across all groups, and Remplir and Saisie walk every kind
        // without a null test. Each kind must therefore belong to exactly one group's list, or its
        // field is never created.
        for (TxSorteEcriture s : TxComptabilite::SortesDuGroupe(g)) {
            FDebuts[s] = champ(20, y, xLibelleSorte(s), 100 + int(s));
            y += Pas;
        }
        auto* liste = xPlacer(new TZov_ListeDeroulante, page, 20, y, 400, 55);
        liste->setObjectName(QStringLiteral("Inserer%1").arg(gi));
        liste->SetTitre(Traduire("Insérer un champ"));
        liste->SetAvecVide(true);
        liste->SetAvecCode(false);
        for (const TxChampLibelle& ch : champs)
            liste->Ajouter(ch.Nom, ch.Nom + QStringLiteral(" : ") + ch.Aide);
        // The choice acts as a command: it is copied, the list is emptied so that the same field
        // can be picked again, then the text is inserted. Should emptying the list call this
        // handler again, the empty test stops it.
        liste->OnChange = [this, liste](QObject*) {
            const QString v = liste->Valeur();
            if (v.isEmpty())
                return;
            liste->SetValeur(QString());
            Inserer(v);
        };
        FInserers[g] = liste;
        y = 40;
        for (TxSorteLigne l : TxComptabilite::LignesDuGroupe(g)) {
            FAjouts[g][l] = champ(460, y, xLibelleSorteLigne(g, l), 200 + 10 * gi + int(l));
            y += Pas;
        }
        // The preview sits under this group's own columns rather than at the common height, and
        // ends at hg + 156, inside the h + 160 given to the page.
        const int hg = HauteurGroupe(g);
        FTitresApercu[g] = AjouterEtiquette(page, QString(), 20, hg + 14, 840, TxRoleTexte::rtTitre);
        FApercus[g] = xPlacer(new TZov_Etiquette, page, 20, hg + 42, 840, 114);
        FApercus[g]->setObjectName(QStringLiteral("Apercu%1").arg(gi));
        FApercus[g]->SetMultiligne(true);
    }
    TZov_Bouton* origine = AjouterBouton(c, Traduire("Revenir aux libellés d'origine"), 20, yBoutons, 260, TxGenreBouton::gbSecondaire);
    origine->setObjectName(QStringLiteral("Origine"));
    // Refills the fields only; the stored templates change when the dialog is confirmed.
    origine->OnClick = [this](QObject*) { Remplir(TxComptabilite::LibellesParDefaut()); };
    TZov_Bouton* annuler = AjouterBouton(c, Traduire("Annuler"), 520, yBoutons, 110, TxGenreBouton::gbSecondaire);
    annuler->setObjectName(QStringLiteral("Annuler"));
    annuler->SetModalResult(mrCancel);
    TZov_Bouton* enregistrer = ToucheEnregistrer(AjouterBouton(c, Traduire("Enregistrer"), 640, yBoutons, 220, TxGenreBouton::gbPrimaire));
    enregistrer->setObjectName(QStringLiteral("Enregistrer"));
    enregistrer->SetModalResult(mrOk);
    // Hidden pages are filled and their carets placed before first shown.
    for (QWidget* w : FForm->findChildren<QWidget*>())
        w->winId();
}

void TxDialogueLibelles::Remplir(const TxLibellesEcritures& libelles)
{
    // Keeps Change quiet while the texts are set. Each preview reads the whole form through
    // Saisie, so checks and previews wait for the second pass, when no field still holds an old
    // text.
    FRemplissage = true;
    for (int s = 0; s < NbSortesEcriture; ++s)
        FDebuts[s]->SetTexte(libelles.Debuts[s]);
    for (int g = 0; g < NbGroupesEcritures; ++g)
        for (TxSorteLigne l : TxComptabilite::LignesDuGroupe(TxGroupeEcritures(g)))
            FAjouts[g][l]->SetTexte(libelles.Ajouts[g][l]);
    FRemplissage = false;
    for (int s = 0; s < NbSortesEcriture; ++s)
        ControlerChamp(FDebuts[s]);
    for (int g = 0; g < NbGroupesEcritures; ++g) {
        for (TxSorteLigne l : TxComptabilite::LignesDuGroupe(TxGroupeEcritures(g)))
            ControlerChamp(FAjouts[g][l]);
        MajApercu(TxGroupeEcritures(g));
    }
}

TxLibellesEcritures TxDialogueLibelles::Saisie() const
{
    // Starts from the factory templates so that a blank start keeps its default. An addition is
    // copied even when blank, because adding nothing to a line is a valid choice.
    TxLibellesEcritures l = TxComptabilite::LibellesParDefaut();
    for (int s = 0; s < NbSortesEcriture; ++s) {
        const QString t = Rogner(FDebuts[s]->Texte());
        if (!t.isEmpty())
            l.Debuts[s] = t;
    }
    for (int g = 0; g < NbGroupesEcritures; ++g)
        for (TxSorteLigne ligne : TxComptabilite::LignesDuGroupe(TxGroupeEcritures(g)))
            l.Ajouts[g][ligne] = Rogner(FAjouts[g][ligne]->Texte());
    return l;
}

// Only warns: unknown names stay in the text and do not block the entry. xModifierLibelles asks
// for confirmation before saving them.
void TxDialogueLibelles::ControlerChamp(TZov_Champ* champ)
{
    const QStringList inconnus = TxComptabilite::ChampsInconnus(champ->Texte());
    if (inconnus.isEmpty())
        champ->Accepter();
    else
        champ->Signaler(Format(Traduire("Pas un champ, restera tel quel : %s"), {inconnus.join(u' ')}));
}

void TxDialogueLibelles::MajApercu(TxGroupeEcritures groupe)
{
    // Works on what is typed now, saved or not, so a blank start already shows its default in the
    // example. The kind shown is the last one entered or edited in this group.
    const TxLibellesEcritures l = Saisie();
    const TxSorteEcriture sorte = FSorteApercu[groupe];
    FTitresApercu[groupe]->SetTexte(Format(Traduire("Exemple : %s"), {xLibelleSorte(sorte)}));
    QStringList lignes;
    for (TxSorteLigne ligne : LignesApercu(groupe)) {
        const QString texte = l.Ligne(sorte, ligne, xValeursExemple(sorte, ligne));
        lignes << xLibelleSorteLigne(groupe, ligne) + QStringLiteral(" : ") + texte;
        // Texts of up to 60 characters appear once. One of 72 gets a second row with its first 60,
        // so the user sees what the export would lose.
        if (texte.size() > 60)
            lignes << QStringLiteral("      ") + Format(Traduire("au format ECR, coupé à 60 caractères : %s"), {texte.left(60)});
    }
    FApercus[groupe]->SetTexte(lignes.join(u'\n'));
}

QString TxDialogueLibelles::Apercu(TxGroupeEcritures groupe) const
{
    return FTitresApercu[groupe]->Texte() + u'\n' + FApercus[groupe]->Texte();
}

void TxDialogueLibelles::Onglet(TxGroupeEcritures groupe)
{
    static const char* const cles[] = {"VENTES", "ACHATS", "TRESORERIE"};
    FSections->Activer(QString::fromLatin1(cles[groupe]));
}

void TxDialogueLibelles::Entree(TZov_Champ* champ)
{
    FDernier = champ;
    // Assumes the end of the text on entry, so that a field reached by keyboard receives
    // insertions there. When the field was clicked, the mouse release comes after the focus event
    // and records the real position.
    SetCaret(champ, int(champ->Texte().size()));
    const int tag = champ->property("tag").toInt();
    // Only the start fields change the example. An addition serves every kind of its group, so
    // entering one leaves the current example in place.
    if (tag >= 100 && tag < 200) {
        const auto sorte = TxSorteEcriture(tag - 100);
        const TxGroupeEcritures g = TxComptabilite::GroupeDe(sorte);
        if (FSorteApercu[g] != sorte) {
            FSorteApercu[g] = sorte;
            MajApercu(g);
        }
    }
}

void TxDialogueLibelles::Change(TZov_Champ* champ)
{
    if (FRemplissage)
        return;
    FDernier = champ;
    // Typing moves the caret, so it is recorded with each change as well as on key release; this
    // also covers changes made without a key, such as a paste from the context menu.
    SetCaret(champ, champ->Edit()->cursorPosition());
    const int tag = champ->property("tag").toInt();
    if (tag >= 100 && tag < 200)
        FSorteApercu[TxComptabilite::GroupeDe(TxSorteEcriture(tag - 100))] = TxSorteEcriture(tag - 100);
    ControlerChamp(champ);
    MajApercu(GroupeDuChamp(champ));
}

bool TxDialogueLibelles::eventFilter(QObject* objet, QEvent* e)
{
    auto* edit = qobject_cast<QLineEdit*>(objet);
    auto* champ = edit ? qobject_cast<TZov_Champ*>(edit->parent()) : nullptr;
    if (champ) {
        // Releases are watched rather than presses, because by then the line edit has moved its
        // caret. With a selection, its start is kept: an insertion goes before the selected text
        // and does not replace it. The event is always passed on, so editing is unaffected.
        if (e->type() == QEvent::FocusIn)
            Entree(champ);
        else if (e->type() == QEvent::KeyRelease || e->type() == QEvent::MouseButtonRelease)
            SetCaret(champ, edit->selectionStart() >= 0 ? edit->selectionStart() : edit->cursorPosition());
    }
    return QObject::eventFilter(objet, e);
}

void TxDialogueLibelles::Inserer(const QString& jeton)
{
    TxGroupeEcritures g = lgVentes;
    static const char* const cles[] = {"VENTES", "ACHATS", "TRESORERIE"};
    const QString active = FSections->CleActive();
    for (int i = 0; i < NbGroupesEcritures; ++i)
        if (active.compare(QLatin1String(cles[i]), Qt::CaseInsensitive) == 0)
            g = TxGroupeEcritures(i);
    TZov_Champ* cible = FDernier;
    // The last field used may be on another tab. The insertion must land on the page in view, so
    // it then goes to the end of that group's first start field.
    if (!cible || GroupeDuChamp(cible) != g) {
        cible = FDebuts[TxComptabilite::SortesDuGroupe(g).first()];
        SetCaret(cible, int(cible->Texte().size()));
    }
    const QString texte = cible->Texte();
    // The remembered caret can be out of date, since Remplir replaces texts without moving it.
    // With 30 remembered and a new text of 12 characters, the insertion is made at 12.
    const int caret = std::clamp(Caret(cible), 0, int(texte.size()));
    QString insere = jeton;
    // Spaces are added only where a neighbour lacks one. With "Facture", caret 7 and "[X]", the
    // result is "Facture [X]" and the new caret 11; with "AB" and caret 1 it is "A [X] B" and 6.
    if (caret > 0 && texte[caret - 1] != u' ')
        insere.prepend(u' ');
    if (caret < texte.size() && texte[caret] != u' ')
        insere.append(u' ');
    cible->SetTexte(texte.left(caret) + insere + texte.mid(caret));
    // Set after SetTexte, because a change notification from that call goes through Change, which
    // records the line edit's own cursor position.
    SetCaret(cible, caret + int(insere.size()));
    FDernier = cible;
    ControlerChamp(cible);
    MajApercu(g);
    // Focus is moved by a queued call, once the list has finished handling the choice. The
    // QPointer covers a field destroyed in the meantime, and a window not on screen skips the
    // step.
    if (FForm && FForm->isVisible()) {
        QPointer<TZov_Champ> p(cible);
        QMetaObject::invokeMethod(
            this,
            [p] {
                if (!p)
                    return;
                p->Focaliser();
                p->Edit()->setCursorPosition(Caret(p));
                p->Edit()->deselect();
            },
            Qt::QueuedConnection);
    }
}

bool xModifierLibelles()
{
    // One dialog object serves all the attempts below, so a refusal or a failed save shows the
    // window again with the typed text intact. True is returned only once the templates are
    // written.
    auto d = std::make_unique<TxDialogueLibelles>();
    try {
        d->Construire();
        d->Remplir(TxComptabilite::LireLibelles());
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La lecture"), TxObjet::Les(Traduire("libellés des écritures"))));
        return false;
    }
    for (;;) {
        if (MontrerModal(d->Form()) != mrOk)
            return false;
        // The right is checked on saving, not on opening: a user without it can still read the
        // templates and try the examples.
        if (!ExigerDroit(QStringLiteral("PARAM.COMPTABILITE"), dModifier))
            continue;
        const TxLibellesEcritures l = d->Saisie();
        // Collected from what will be written, after blank starts took their defaults. A name
        // misspelt in two templates is listed twice.
        QStringList inconnus;
        for (const QString& t : l.Debuts)
            inconnus << TxComptabilite::ChampsInconnus(t);
        for (int g = 0; g < NbGroupesEcritures; ++g)
            for (TxSorteLigne ligne : TxComptabilite::LignesDuGroupe(TxGroupeEcritures(g)))
                inconnus << TxComptabilite::ChampsInconnus(l.Ajouts[g][ligne]);
        if (!inconnus.isEmpty()
            && !Confirmer(Format(Traduire("%s : ce ne sont pas des champs, ils resteront tels quels dans les libellés. "
                                          "Enregistrer quand même ?"),
                                 {inconnus.join(u' ')}), {}, TxGenreBouton::gbPrimaire))
            continue;
        try {
            TxComptabilite::EcrireLibelles(l);
        } catch (const std::exception& e) {
            MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), TxObjet::Les(Traduire("libellés des écritures"))));
            continue;
        }
        return true;
    }
}

} // namespace zov
