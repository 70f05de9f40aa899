// Every installed header of ours.
#include <OpenGL.h>
#include <lumivane/Version.h>
#include <vcl/Classes.hpp>
#include <vcl/Controls.hpp>
#include <vcl/ExtCtrls.hpp>
#include <vcl/Float.hpp>
#include <vcl/FormTree.hpp>
#include <vcl/Forms.hpp>
#include <vcl/Graphics.hpp>
#include <vcl/Menus.hpp>
#include <vcl/Messages.hpp>
#include <vcl/Printers.hpp>
#include <vcl/Resources.hpp>
#include <vcl/SysUtils.hpp>
#include <vcl/System.hpp>
#include <vcl/TypInfo.hpp>
#include <vcl/Windows.hpp>
