/*
 * Builds and runs the two dialogs that switch the assistant on and off, and holds the state of the
 * consent form. The form's two requests follow one path: a click sets FEnCours, Demander runs the
 * call on a worker, and CodeRecu or VerificationRecue clears FEnCours with the answer.
 * FCourrielCode remembers which address a code went to and gates the second step. MajBoutons
 * derives the enabled state of the controls from those two members and the typed fields, so it
 * must run after each change to them.
 */
#include "screens/27-assistant/Accord.h"

#include "assistant/Accords.h"
#include "assistant/JournalAssistant.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Types.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>

#include <memory>
#include <thread>

namespace zov {

namespace {

// Set by the controller's constructor and cleared by its destructor; Demander compares against it
// on the main thread to decide whether an answer still has a dialog to go to.
TxAccordCtl* GOuvert = nullptr;

bool Administrateur() { return Session().EstOuverte() && Session().Utilisateur().EstAdmin; }

// The service is called on a worker; its answer is applied on the main
// thread only while the same controller is still the open one.
void Demander(TxAccordCtl* ctl, std::function<TxReponseCode()> appel,
              std::function<void(TxAccordCtl*, const TxReponseCode&)> suite)
{
    // The QPointer turns null when the controller is destroyed, which the address alone would not
    // show: ctl is a plain copy, and another controller could later be allocated at the same
    // place.
    QPointer<TxAccordCtl> garde(ctl);
    // The application object receives the queued call because the controller may be gone when the
    // worker finishes; it also brings the lambda back to the main thread.
    QObject* contexte = QCoreApplication::instance();
    // The worker runs appel, which therefore must not touch any widget. The thread is detached, so
    // closing the dialog does not wait for the call.
    std::thread([appel = std::move(appel), suite = std::move(suite), garde, ctl, contexte] {
        const TxReponseCode r = appel();
        QMetaObject::invokeMethod(
            contexte,
            [r, suite, garde, ctl] {
                if (garde && GOuvert == ctl)
                    suite(ctl, r);
            },
            Qt::QueuedConnection);
    }).detach();
}

} // namespace

TxAccordCtl* AccordOuvert() { return GOuvert; }

TxAccordCtl::TxAccordCtl(TxFenetreDialogue* form) : QObject(form), FForm(form) { GOuvert = this; }

TxAccordCtl::~TxAccordCtl()
{
    // A newer controller may have taken the slot, in which case the older one leaves it alone.
    if (GOuvert == this)
        GOuvert = nullptr;
}

QString TxAccordCtl::CourrielSaisi() const { return Rogner(FCourriel->Texte()); }

// Keeps the ASCII digits and drops the rest, so a code typed as "123 456" gives "123456" and
// passes the length test in MajBoutons.
QString TxAccordCtl::CodeSaisi() const
{
    QString r;
    for (const QChar ch : FCode->Texte())
        if (ch >= u'0' && ch <= u'9')
            r += ch;
    return r;
}

void TxAccordCtl::PoserEtat(const QString& texte, bool probleme)
{
    FEtat->SetRole(probleme ? TxRoleTexte::rtCorps : TxRoleTexte::rtFaible);
    FEtat->SetTexte(texte);
}

// Activating needs six digits and the same address the code was sent to, ignoring case. If the
// address is edited after the code was sent, FBtActiver goes off until the former address is typed
// again or a new code is received.
void TxAccordCtl::MajBoutons()
{
    const QString adresse = CourrielSaisi();
    const bool valide = FCase->Coche() && CourrielValide(adresse);
    FBtCode->setEnabled(!FEnCours && valide);
    // FEnCours is left out here: once a code has been sent, the field stays usable while a request
    // runs.
    FCode->setEnabled(!FCourrielCode.isEmpty());
    FBtActiver->setEnabled(!FEnCours && valide && !FCourrielCode.isEmpty()
                           && adresse.compare(FCourrielCode, Qt::CaseInsensitive) == 0 && CodeSaisi().size() == 6);
}

void TxAccordCtl::MontrerRefus(const TxReponseCode& r)
{
    // These two reasons end the code's life, so the address tied to it is forgotten. The callers
    // run MajBoutons after this method, and that is what turns the code field off.
    if (r.Raison == QLatin1String("code_epuise") || r.Raison == QLatin1String("code_expire")) {
        FCourrielCode.clear();
        FCode->SetTexte(QString());
        PoserEtat(r.Raison == QLatin1String("code_epuise")
                      ? Traduire(QStringLiteral("Trop d'essais : ce code ne vaut plus. Cliquez sur « Recevoir le code » pour "
                                                "en recevoir un nouveau."))
                      : Traduire(QStringLiteral("Ce code a expiré. Cliquez sur « Recevoir le code » pour en recevoir un "
                                                "nouveau.")),
                  true);
        return;
    }
    PoserEtat(MessageCode(r), true);
}

void TxAccordCtl::CodeClic()
{
    const QString adresse = CourrielSaisi();
    if (FEnCours || !FCase->Coche() || !CourrielValide(adresse))
        return;
    FEnCours = true;
    MajBoutons();
    PoserEtat(Traduire(QStringLiteral("Envoi du code…")), false);
    // The address is captured by value, so CodeRecu ties the code to the address it was requested
    // for even if the field has been edited meanwhile.
    Demander(
        this, [adresse] { return DemanderCode(adresse); },
        [adresse](TxAccordCtl* ctl, const TxReponseCode& r) { ctl->CodeRecu(r, adresse); });
}

void TxAccordCtl::CodeRecu(const TxReponseCode& r, const QString& adresse)
{
    FEnCours = false;
    if (r.Ok) {
        FCourrielCode = adresse;
        PoserEtat(Format(Traduire(QStringLiteral("Un code est parti à %s : il est valable 15 minutes.")), {adresse}), false);
        // Has to follow the assignment of FCourrielCode: MajBoutons enables the code field from
        // it, and the focus is given only to an enabled field.
        MajBoutons();
        if (FCode->isEnabled())
            FCode->Focaliser();
        return;
    }
    MontrerRefus(r);
    MajBoutons();
}

void TxAccordCtl::ActiverClic()
{
    MajBoutons();
    if (FEnCours || !FBtActiver->isEnabled())
        return;
    const QString adresse = CourrielSaisi();
    const QString code = CodeSaisi();
    // The accepted text is taken at the click: the memo's content, a blank line, then the sentence
    // of the tick box. VerificationRecue stores this copy once the code is verified.
    const QString texte = FTexte->Texte() + QStringLiteral("\r\n\r\n") + FCase->Libelle();
    FEnCours = true;
    MajBoutons();
    PoserEtat(Traduire(QStringLiteral("Vérification du code…")), false);
    Demander(
        this, [adresse, code] { return VerifierCode(adresse, code); },
        [adresse, texte](TxAccordCtl* ctl, const TxReponseCode& r) { ctl->VerificationRecue(r, adresse, texte); });
}

void TxAccordCtl::VerificationRecue(const TxReponseCode& r, const QString& adresse, const QString& texte)
{
    FEnCours = false;
    if (!r.Ok) {
        MontrerRefus(r);
        MajBoutons();
        return;
    }
    // The dialog closes only once both records are written. If EnregistrerPreuve throws, the
    // consent is not recorded; the error is shown and the form stays open with its buttons
    // refreshed.
    try {
        EnregistrerPreuve(adresse, r.Preuve, r.JusquAu);
        TxAccordsAssistant::Enregistrer(adresse, FSociete, texte);
    } catch (const std::exception& e) {
        PoserEtat(TexteException(e), true);
        MajBoutons();
        return;
    }
    FForm->done(mrOk);
}

// Prefills the address: the user's own, else that of the company with the lowest ID_SOCIETE. A
// failed query gives an empty string instead of stopping the dialog, as the user can still type an
// address.
QString CourrielParDefaut()
{
    QString a = Rogner(Session().Utilisateur().Email);
    if (a.isEmpty() && Connexion().EstOuverte()) {
        try {
            a = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT FIRST 1 EMAIL FROM SOCIETES ORDER BY ID_SOCIETE"), {}, {}));
        } catch (const std::exception&) {
            a.clear();
        }
    }
    return a;
}

TxFenetreDialogue* CreerFenetreAccord()
{
    TxFenetreDialogue* f = CreerFenetreDialogue(Traduire(QStringLiteral("Activer l'assistant IA dans ce dossier")), 640, 640);
    f->setObjectName(QStringLiteral("DialogueAccordAssistant"));
    const int ppp = PixelsParPouce(f);
    auto place = [ppp](QWidget* w, int x, int y, int l, int h) {
        w->setGeometry(Echelle(x, ppp), Echelle(y, ppp), Echelle(l, ppp), Echelle(h, ppp));
    };
    auto* ctl = new TxAccordCtl(f);
    // Read once, so that the name in the accepted sentence and the name stored by
    // VerificationRecue are the same.
    ctl->FSociete = Rogner(Session().Societe().RaisonSociale);
    AjouterEtiquette(f,
                     Traduire(QStringLiteral("Avant d'activer l'assistant, lisez ce qu'il transmet et à qui. L'accord se "
                                             "donne au nom de la société et se confirme par un code reçu par e-mail.")),
                     20, 14, 600, TxRoleTexte::rtFaible);
    ctl->FTexte = new TZov_Memo(f);
    ctl->FTexte->setObjectName(QStringLiteral("TexteAccord"));
    ctl->FTexte->SetTitre(Traduire(QStringLiteral("Ce que l'assistant transmet")));
    ctl->FTexte->SetAvecDefilement(true);
    ctl->FTexte->SetTexte(TexteAccordAssistant());
    ctl->FTexte->SetLectureSeule(true);
    place(ctl->FTexte, 20, 58, 600, 286);
    ctl->FCase = new TZov_Case(f);
    ctl->FCase->setObjectName(QStringLiteral("CaseAccord"));
    ctl->FCase->SetLibelle(PhraseAcceptation(ctl->FSociete));
    ctl->FCase->setFocusPolicy(Qt::StrongFocus);
    // Two lines: the sentence accepted is shown whole, however long the company's name.
    place(ctl->FCase, 20, 348, 600, 40);
    ctl->FCourriel = new TZov_Champ(f);
    ctl->FCourriel->setObjectName(QStringLiteral("Courriel"));
    ctl->FCourriel->Configurer(Traduire(QStringLiteral("Votre adresse e-mail")), QString(), 0, false);
    ctl->FCourriel->SetLongueurMax(254);
    ctl->FCourriel->SetTexte(CourrielParDefaut());
    place(ctl->FCourriel, 20, 392, 400, 55);
    ctl->FBtCode = AjouterBouton(f, Traduire(QStringLiteral("Recevoir le code")), 432, 411, 188, TxGenreBouton::gbSecondaire);
    ctl->FBtCode->setObjectName(QStringLiteral("BtCode"));
    ctl->FBtCode->OnClick = [ctl](QObject*) { ctl->CodeClic(); };
    ctl->FCode = new TZov_Champ(f);
    ctl->FCode->setObjectName(QStringLiteral("Code"));
    ctl->FCode->Configurer(Traduire(QStringLiteral("Le code reçu")), Traduire(QStringLiteral("6 chiffres")), 0, false);
    // Seven characters admit six digits and one separator, as in "123 456"; CodeSaisi removes the
    // separator.
    ctl->FCode->SetLongueurMax(7);
    place(ctl->FCode, 20, 458, 180, 55);
    ctl->FEtat = new TZov_Etiquette(f);
    ctl->FEtat->setObjectName(QStringLiteral("EtatAccord"));
    ctl->FEtat->SetRole(TxRoleTexte::rtFaible);
    ctl->FEtat->SetMultiligne(true);
    place(ctl->FEtat, 216, 478, 404, 44);
    AjouterEtiquette(f,
                     Traduire(QStringLiteral("Le code part du site de Zov Ravovuvovori, qui ne garde pas votre adresse. Elle "
                                             "est gardée dans ce dossier avec l'accord : la date, votre nom, le poste et le "
                                             "texte accepté.")),
                     20, 530, 600, TxRoleTexte::rtFaible);
    TZov_Bouton* annuler = AjouterBouton(f, Traduire(QStringLiteral("Annuler")), 378, 588, 100, TxGenreBouton::gbSecondaire);
    annuler->SetModalResult(mrCancel);
    ctl->FBtActiver =
        AjouterBouton(f, Traduire(QStringLiteral("Activer l'assistant")), 488, 588, 132, TxGenreBouton::gbPrimaire);
    ctl->FBtActiver->setObjectName(QStringLiteral("BtActiver"));
    ctl->FBtActiver->OnClick = [ctl](QObject*) { ctl->ActiverClic(); };
    // The handlers are attached once all the widgets exist, because MajBoutons dereferences the
    // tick box, both fields and both buttons.
    ctl->FCase->OnChange = [ctl](QObject*) { ctl->MajBoutons(); };
    ctl->FCourriel->OnChange = [ctl](QObject*) { ctl->MajBoutons(); };
    ctl->FCode->OnChange = [ctl](QObject*) { ctl->MajBoutons(); };
    // Sets the starting state, since the prefilled address went in before its OnChange was
    // attached. With FCourrielCode empty, the code field and FBtActiver start disabled.
    ctl->MajBoutons();
    return f;
}

bool xActiverAssistant()
{
    if (!Administrateur())
        return false;
    // Checked before the dialog opens, so nobody goes through the e-mail step for a consent that
    // could not be stored.
    if (!TableAccordsPresente()) {
        AfficherErreur(TxPhrase::DuProgramme(xTexteTableAbsente()));
        return false;
    }
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreAccord());
    const int r = MontrerModal(f.get());
    // Destroys the form and with it the controller, its child, which clears GOuvert; an answer
    // still on its way is then dropped.
    f.reset();
    if (r != mrOk)
        return false;
    Informer(TraduirePhrase(QStringLiteral("L'assistant est activé dans ce dossier. L'accord est gardé avec la date, votre nom, "
                                     "votre adresse et le texte accepté.")));
    return true;
}

bool xCouperAssistant()
{
    if (!Administrateur())
        return false;
    const int n = NbEchangesAvecTexte();
    std::unique_ptr<TxFenetreDialogue> f(CreerFenetreDialogue(Traduire(QStringLiteral("Couper l'assistant IA")), 560, 236));
    f->setObjectName(QStringLiteral("DialogueCouperAssistant"));
    const int ppp = PixelsParPouce(f.get());
    AjouterEtiquette(f.get(),
                     Traduire(QStringLiteral("Couper l'assistant IA dans ce dossier ? Plus rien n'est envoyé à "
                                             "l'intelligence artificielle ; pour le réactiver, un administrateur redonne "
                                             "l'accord, avec un nouveau code.")),
                     20, 16, 520, TxRoleTexte::rtCorps);
    auto* effacer = new TZov_Case(f.get());
    effacer->setObjectName(QStringLiteral("CaseEffacer"));
    effacer->SetLibelle(Format(TraduirePluriel(QStringLiteral("Effacer aussi le texte de l'échange gardé dans le dossier"),
                                               QStringLiteral("Effacer aussi le texte des %d échanges gardés dans le dossier"),
                                               n),
                               {n}));
    effacer->setFocusPolicy(Qt::StrongFocus);
    effacer->setGeometry(Echelle(20, ppp), Echelle(92, ppp), Echelle(520, ppp), Echelle(24, ppp));
    TZov_Etiquette* note = AjouterEtiquette(f.get(),
                                            Traduire(QStringLiteral("Les questions, les réponses et les recherches partent ; "
                                                                    "le nombre d'échanges reste, pour la consommation.")),
                                            48, 120, 492, TxRoleTexte::rtFaible);
    effacer->setVisible(n > 0);
    note->setVisible(n > 0);
    AjouterBouton(f.get(), Traduire(QStringLiteral("Annuler")), 290, 184, 100, TxGenreBouton::gbSecondaire)
        ->SetModalResult(mrCancel);
    AjouterBouton(f.get(), Traduire(QStringLiteral("Couper l'assistant")), 400, 184, 140, TxGenreBouton::gbDanger)
        ->SetModalResult(mrOk);
    if (MontrerModal(f.get()) != mrOk)
        return false;
    // The box belongs to the form, so it is read before f.reset(). With n at 0 the box is hidden
    // and Retirer receives false.
    const bool blanc = n > 0 && effacer->Coche();
    f.reset();
    const int nb = TxAccordsAssistant::Retirer(blanc);
    if (blanc)
        Informer(Format(TraduirePluriel(QStringLiteral("L'assistant est coupé dans ce dossier ; le texte de %d échange est "
                                                       "effacé."),
                                        QStringLiteral("L'assistant est coupé dans ce dossier ; le texte de %d échanges est "
                                                       "effacé."),
                                        nb),
                        {nb}));
    else
        Informer(TraduirePhrase(QStringLiteral("L'assistant est coupé dans ce dossier.")));
    return true;
}

} // namespace zov
