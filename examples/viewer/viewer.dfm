object ViewerForm: TViewerForm
  Caption = 'Lumivane viewer - drag to rotate, wheel to zoom, Space animates, S saves, P prints, Esc quits'
  ClientWidth = 640
  ClientHeight = 513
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
    object SaveButton: TButton
      Left = 6
      Top = 4
      Width = 75
      Height = 25
      Caption = '&Save'
      TabStop = False
      OnClick = SaveButtonClick
    end
    object PrintButton: TButton
      Left = 87
      Top = 4
      Width = 75
      Height = 25
      Caption = '&Print'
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
end
