#include "ui/shell/Demarrage.h"

int main(int argc, char** argv)
{
    return zov::Demarrer(argc, argv);
}
