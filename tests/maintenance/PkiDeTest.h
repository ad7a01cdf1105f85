#pragma once
// Certificates and keys for the update's tests, made by openssl once per
// run: a test authority and two makers it signed ("zov", the maker, and
// "autre"), and a member's own self-signed certificate under the maker's
// name ("membre"). The machine's settings only root writes, which name the
// maker's certificate, are put in a folder of the test's.
#include "core/ReglagesSysteme.h"
#include "tests/core/ConfigDeTest.h"

#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace zov::test {

class Pki {
public:
    static Pki& Instance()
    {
        static Pki p;
        return p;
    }
    QString Chemin(const QString& nom) const { return FDossier.filePath(nom); }
    bool Ok() const { return FOk; }

    // Signs a file with one of the keys: file + ".sig" (detached CMS, DER).
    bool Signer(const QString& fichier, const QString& qui) const
    {
        return Openssl({u"cms"_qs, u"-sign"_qs, u"-binary"_qs, u"-outform"_qs, u"DER"_qs, u"-in"_qs, fichier, u"-signer"_qs,
                        Chemin(qui + QStringLiteral(".crt")), u"-inkey"_qs, Chemin(qui + QStringLiteral(".key")), u"-out"_qs,
                        fichier + QStringLiteral(".sig")});
    }
    static bool Openssl(const QStringList& arguments)
    {
        QProcess p;
        p.start(QStringLiteral("openssl"), arguments);
        return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private:
    Pki()
    {
        FOk = Openssl({u"req"_qs, u"-x509"_qs, u"-newkey"_qs, u"rsa:2048"_qs, u"-nodes"_qs, u"-days"_qs, u"3"_qs, u"-subj"_qs,
                       u"/CN=Autorite Essai"_qs, u"-keyout"_qs, Chemin(u"ca.key"_qs), u"-out"_qs, Chemin(u"ca.crt"_qs)});
        for (const auto& [qui, cn] : {std::pair{u"zov"_qs, u"/CN=Zov Ravovuvovori"_qs}, std::pair{u"autre"_qs, u"/CN=Autre Éditeur"_qs}}) {
            FOk = FOk
                  && Openssl({u"req"_qs, u"-newkey"_qs, u"rsa:2048"_qs, u"-nodes"_qs, u"-utf8"_qs, u"-subj"_qs, cn, u"-keyout"_qs,
                              Chemin(qui + QStringLiteral(".key")), u"-out"_qs, Chemin(qui + QStringLiteral(".csr"))})
                  && Openssl({u"x509"_qs, u"-req"_qs, u"-in"_qs, Chemin(qui + QStringLiteral(".csr")), u"-CA"_qs, Chemin(u"ca.crt"_qs),
                              u"-CAkey"_qs, Chemin(u"ca.key"_qs), u"-CAcreateserial"_qs, u"-days"_qs, u"3"_qs, u"-out"_qs,
                              Chemin(qui + QStringLiteral(".crt"))});
        }
        // What any member of the group can make: a key of his own, and a
        // certificate that gives the maker's name.
        FOk = FOk
              && Openssl({u"req"_qs, u"-x509"_qs, u"-newkey"_qs, u"rsa:2048"_qs, u"-nodes"_qs, u"-days"_qs, u"3"_qs, u"-subj"_qs,
                          u"/CN=Zov Ravovuvovori"_qs, u"-keyout"_qs, Chemin(u"membre.key"_qs), u"-out"_qs, Chemin(u"membre.crt"_qs)});
        for (const char* n : {"ca.crt", "zov.crt", "autre.crt", "membre.crt"})
            ::chmod(QFile::encodeName(Chemin(QString::fromLatin1(n))).constData(), 0644);
    }
    QTemporaryDir FDossier;
    bool FOk = false;
};

// The machine's settings only root writes, in a folder of the test's that
// stands for /etc/zovrivura for as long as it lives.
class AncreDeTest {
public:
    AncreDeTest() : FAvant(QFileInfo(TxReglagesSysteme::FichierAdministrateur()).absolutePath())
    {
        TxReglagesSysteme::DefinirDossierAdministrateur(FDossier.path());
    }
    ~AncreDeTest() { TxReglagesSysteme::DefinirDossierAdministrateur(FAvant); }
    AncreDeTest(const AncreDeTest&) = delete;
    AncreDeTest& operator=(const AncreDeTest&) = delete;

    QString Fichier() const { return FDossier.filePath(QStringLiteral("zovrivura.ini")); }
    // The file's text, written owner-only-writable as root writes it.
    void Ecrire(const QString& texte, mode_t mode = 0644) const
    {
        ConfigDeTest::EcrireTexte(Fichier(), texte);
        ::chmod(QFile::encodeName(Fichier()).constData(), mode);
    }
    // The maker's certificate and name, as the package would name them.
    void NommerEditeur(const QString& certificat) const
    {
        Ecrire(QStringLiteral("[MiseAJour]\nCertificatEditeur=%1\nEditeur=Zov Ravovuvovori\n").arg(certificat));
    }

private:
    QString FAvant;
    QTemporaryDir FDossier;
};

} // namespace zov::test
