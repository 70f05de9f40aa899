object ViewerForm: TViewerForm
  Caption = 'Lumivane viewer - drag to rotate, wheel to zoom, Space animates, S saves, P prints, Esc quits'
  ClientWidth = 640
  ClientHeight = 513
  ActiveControl = Model
  Position = poScreenCenter
  KeyPreview = True
  OnClose = FormClose
  OnKeyDown = FormKeyDown
  OnKeyPress = FormKeyPress
  OnMouseWheel = FormMouseWheel
  object ToolRow: TPanel
    Left = 0
    Top = 0
    Width = 640
    Height = 33
    Align = alTop
    ShowHint = True
    OnResize = ToolRowResize
    object SaveButton: TButton
      Left = 6
      Top = 4
      Width = 75
      Height = 25
      Caption = '&Save'
      Hint = 'Save|Saves the picture as a bitmap file in the current folder'
      TabStop = False
      OnClick = SaveButtonClick
    end
    object PrintButton: TButton
      Left = 87
      Top = 4
      Width = 75
      Height = 25
      Caption = '&Print'
      Hint = 'Print|Prints the picture, fitted to the page'
      TabStop = False
      OnClick = PrintButtonClick
    end
    object AnimateBox: TCheckBox
      Left = 176
      Top = 8
      Width = 80
      Height = 17
      Caption = '&Animate'
      Checked = True
      Hint = 'Animate|Spins the model (Space)'
      TabStop = False
      OnClick = AnimateBoxClick
    end
    object FrameRate: TLabel
      Left = 440
      Top = 9
      Width = 190
      Height = 15
      Alignment = taRightJustify
      AutoSize = False
      Caption = '0 frames/s'
    end
  end
  object Model: TOpenGL
    Align = alClient
    Color = $00402010
    ColorUsedForBackground = True
    GLDepthBits = 24
    Hint = 'Drag to rotate, turn the wheel to zoom, right click for the menu'
    PopupMenu = ModelMenu
    ShowHint = True
    OnGLInit = ModelGLInit
    OnGLPaint = ModelGLPaint
    OnMouseDown = ModelMouseDown
    OnMouseMove = ModelMouseMove
    OnMouseUp = ModelMouseUp
  end
  object Animation: TTimer
    Interval = 16
    OnTimer = AnimationTimer
  end
  object FrameRateTimer: TTimer
    OnTimer = FrameRateTimerTimer
  end
  object ModelMenu: TPopupMenu
    OnPopup = ModelMenuPopup
    object SaveItem: TMenuItem
      Caption = '&Save'
      ShortCut = 16467
      OnClick = SaveButtonClick
    end
    object PrintItem: TMenuItem
      Caption = '&Print'
      ShortCut = 16464
      OnClick = PrintButtonClick
    end
    object ResetItem: TMenuItem
      Caption = '&Reset view'
      OnClick = ResetItemClick
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object AnimateItem: TMenuItem
      Caption = '&Animate'
      OnClick = AnimateItemClick
    end
  end
end
